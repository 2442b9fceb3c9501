#include "engine/assets/Resources.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/JsonFieldReader.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/assets/Template.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

enum class EntryKind { Data, Template, Scene, Image, Sound, Other };

struct Entry {
  std::string path;  // relative, "/" separated, without extension
  std::string stem;
  fs::path file;
  EntryKind kind = EntryKind::Other;
  std::string typeName;  // data assets
  std::string parseError;
  std::shared_ptr<json> document;
};

struct Database {
  fs::path root;
  bool indexed = false;
  std::map<std::string, Entry> byPath;  // ordered: LoadAll returns path order
  std::multimap<std::string, std::string> pathsByStem;
  std::map<std::string, std::unique_ptr<Asset>> loaded;
  // The paths of `loaded` in the order they came, so that a failed load can take
  // back what it loaded on its way: those may point at it.
  std::vector<std::string> loadOrder;
};

Database& TheDatabase() {
  static Database database;
  return database;
}

std::string Display(const Entry& entry) { return entry.file.string(); }

EntryKind KindOfExtension(const std::string& extension) {
  if (extension == ".json") return EntryKind::Data;
  if (extension == ".png" || extension == ".jpg") return EntryKind::Image;
  if (extension == ".wav" || extension == ".ogg" || extension == ".mp3") return EntryKind::Sound;
  return EntryKind::Other;
}

void Index(Database& db) {
  if (db.indexed) return;
  db.indexed = true;
  std::error_code error;
  if (db.root.empty() || !fs::is_directory(db.root, error)) {
    Log::Error("the resources folder \"{}\" does not exist", db.root.string());
    return;
  }
  for (auto it = fs::recursive_directory_iterator(db.root, fs::directory_options::skip_permission_denied, error);
       it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (error) break;
    if (!it->is_regular_file(error)) continue;
    Entry entry;
    entry.file = it->path();
    fs::path relative = fs::relative(it->path(), db.root, error).replace_extension();
    entry.path = relative.generic_string();
    entry.stem = it->path().stem().string();
    entry.kind = KindOfExtension(it->path().extension().string());
    if (entry.kind == EntryKind::Other) continue;
    if (entry.kind == EntryKind::Data) {
      std::ifstream in(entry.file, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      json document = json::parse(text.str(), nullptr, false);
      if (document.is_discarded()) {
        entry.parseError = "not valid JSON";
      } else if (!document.is_object() || !document.contains("type") || !document["type"].is_string()) {
        entry.parseError = "expected an object with a \"type\"";
      } else {
        entry.typeName = document["type"].get<std::string>();
        if (entry.typeName == "Template") entry.kind = EntryKind::Template;
        if (entry.typeName == "Scene") entry.kind = EntryKind::Scene;
        entry.document = std::make_shared<json>(std::move(document));
      }
    }
    if (db.byPath.contains(entry.path)) {
      Log::Warning("resources: \"{}\" exists with two extensions; keeping the first", entry.path);
      continue;
    }
    db.pathsByStem.emplace(entry.stem, entry.path);
    db.byPath.emplace(entry.path, std::move(entry));
  }
}

bool InFolder(const std::string& path, std::string_view folder) {
  if (folder.empty()) return true;
  std::string prefix(folder);
  if (prefix.back() != '/') prefix += '/';
  return path.starts_with(prefix);
}

const Asset* LoadEntry(Database& db, const Entry& entry);

Asset& Place(Database& db, const std::string& path, std::unique_ptr<Asset> asset) {
  db.loadOrder.push_back(path);
  return *db.loaded.emplace(path, std::move(asset)).first->second;
}

// Forgets every asset loaded since the mark.
void TakeBack(Database& db, std::size_t mark) {
  for (std::size_t i = mark; i < db.loadOrder.size(); ++i) db.loaded.erase(db.loadOrder[i]);
  db.loadOrder.resize(mark);
}

const Asset* LoadDataAsset(Database& db, const Entry& entry) {
  const TypeInfo* type = Types::Find(entry.typeName);
  if (!type) throw AssetError(Display(entry) + ": field type: unknown type \"" + entry.typeName + "\"");
  if (!type->create) throw AssetError(Display(entry) + ": field type: \"" + entry.typeName + "\" cannot be created");
  std::unique_ptr<Object> created = type->create();
  auto* asset = dynamic_cast<Asset*>(created.get());
  if (!asset) throw AssetError(Display(entry) + ": field type: \"" + entry.typeName + "\" is not a data asset");
  created.release();
  std::unique_ptr<Asset> owned(asset);
  Resources::Describe(*owned, entry.stem, entry.path);
  // Registered before its fields are read, so references that lead back to it resolve.
  const std::size_t mark = db.loadOrder.size();
  Asset& placed = Place(db, entry.path, std::move(owned));
  try {
    json fields = *entry.document;
    fields.erase("type");
    JsonFieldReader reader(fields, Display(entry));
    placed.Fields(reader);
    reader.Finish();
    placed.OnLoaded();
  } catch (const AssetError&) {
    TakeBack(db, mark);
    throw;
  } catch (const std::exception& e) {
    TakeBack(db, mark);
    throw AssetError(Display(entry) + ": " + e.what());
  }
  return &placed;
}

const Asset* LoadEntry(Database& db, const Entry& entry) {
  if (auto found = db.loaded.find(entry.path); found != db.loaded.end()) return found->second.get();
  if (!entry.parseError.empty()) throw AssetError(Display(entry) + ": " + entry.parseError);
  switch (entry.kind) {
    case EntryKind::Data:
      return LoadDataAsset(db, entry);
    case EntryKind::Template: {
      auto loaded = Template::Parse(*entry.document, Display(entry));
      Resources::Describe(*loaded, entry.stem, entry.path);
      return &Place(db, entry.path, std::move(loaded));
    }
    case EntryKind::Scene: {
      auto loaded = Scene::Parse(*entry.document, Display(entry));
      Resources::Describe(*loaded, entry.stem, entry.path);
      return &Place(db, entry.path, std::move(loaded));
    }
    case EntryKind::Image: {
      auto sprite = std::make_unique<Sprite>();
      Resources::Describe(*sprite, entry.stem, entry.path);
      Resources::SetFile(*sprite, fs::relative(entry.file, db.root).generic_string());
      return &Place(db, entry.path, std::move(sprite));
    }
    case EntryKind::Sound: {
      auto clip = std::make_unique<AudioClip>();
      Resources::Describe(*clip, entry.stem, entry.path);
      Resources::SetFile(*clip, fs::relative(entry.file, db.root).generic_string());
      return &Place(db, entry.path, std::move(clip));
    }
    case EntryKind::Other:
      break;
  }
  return nullptr;
}

// Loads the asset that a field refers to: a referred file that cannot be loaded
// is the referring field's problem, so the error names both.
template <class Load>
const Asset* LoadReferenced(std::string_view reference, std::string& problem, Load&& load) {
  try {
    return load();
  } catch (const AssetError& error) {
    problem = "\"" + std::string(reference) + "\" cannot be loaded: " + error.what();
    return nullptr;
  }
}

// The asset of the entry when it is of the type; none when it is not.
const Asset* LoadIfOfType(Database& db, const Entry& entry, const TypeInfo& type) {
  if (!entry.parseError.empty() && entry.kind == EntryKind::Data)
    throw AssetError(Display(entry) + ": " + entry.parseError);
  if (entry.kind != EntryKind::Data && entry.kind != EntryKind::Template && entry.kind != EntryKind::Scene)
    return nullptr;
  const TypeInfo* fileType = entry.kind == EntryKind::Template ? Types::Of<Template>()
                             : entry.kind == EntryKind::Scene  ? Types::Of<Scene>()
                                                               : Types::Find(entry.typeName);
  if (!fileType) {
    if (entry.kind == EntryKind::Data)
      throw AssetError(Display(entry) + ": field type: unknown type \"" + entry.typeName + "\"");
    return nullptr;
  }
  return fileType->IsA(type) ? LoadEntry(db, entry) : nullptr;
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
  Database& db = TheDatabase();
  db.loaded.clear();
  db.loadOrder.clear();
  db.byPath.clear();
  db.pathsByStem.clear();
  db.root = std::move(root);
  db.indexed = false;
}

const std::filesystem::path& Resources::root() { return TheDatabase().root; }

void Resources::Describe(Asset& asset, std::string name, std::string path) {
  asset.name_ = std::move(name);
  asset.path_ = std::move(path);
}

void Resources::SetFile(Sprite& sprite, std::string file) { sprite.file_ = std::move(file); }
void Resources::SetFile(AudioClip& clip, std::string file) { clip.file_ = std::move(file); }

std::vector<const Asset*> Resources::LoadAllOf(const TypeInfo& type, std::string_view folder,
                                               const Refused* refused) {
  Database& db = TheDatabase();
  Index(db);
  std::vector<const Asset*> found;
  for (const auto& [path, entry] : db.byPath) {
    if (!InFolder(path, folder)) continue;
    try {
      if (const Asset* asset = LoadIfOfType(db, entry, type)) found.push_back(asset);
    } catch (const AssetError& error) {
      if (!refused) throw;
      (*refused)(error);
    }
  }
  return found;
}

const Asset* Resources::LoadPath(std::string_view path) {
  Database& db = TheDatabase();
  Index(db);
  auto found = db.byPath.find(std::string(path));
  return found == db.byPath.end() ? nullptr : LoadEntry(db, found->second);
}

const Asset* Resources::FindByPath(std::string_view path, const AssetRefSlot& slot, std::string& problem) {
  const Asset* asset = LoadReferenced(path, problem, [path] { return LoadPath(path); });
  if (!asset && problem.empty()) {
    problem = "nothing at the resources path \"" + std::string(path) + "\"";
  } else if (asset && !slot.accepts(*asset)) {
    problem = "\"" + std::string(path) + "\" is not of the field's kind";
    asset = nullptr;
  }
  return asset;
}

const Asset* Resources::FindByName(std::string_view name, const AssetRefSlot& slot, std::string& problem) {
  Database& db = TheDatabase();
  Index(db);
  const TypeInfo* wanted = Types::Find(std::type_index(slot.wanted));
  std::vector<const Entry*> candidates;
  auto [first, last] = db.pathsByStem.equal_range(std::string(name));
  for (auto it = first; it != last; ++it) {
    const Entry& entry = db.byPath.at(it->second);
    if (entry.kind != EntryKind::Data || !entry.parseError.empty()) continue;
    const TypeInfo* type = Types::Find(entry.typeName);
    if (type && wanted && type->IsA(*wanted)) candidates.push_back(&entry);
  }
  if (candidates.empty()) {
    problem = "no asset named \"" + std::string(name) + "\" of the field's kind";
    return nullptr;
  }
  if (candidates.size() > 1) {
    problem = "several assets are named \"" + std::string(name) + "\": " + candidates[0]->path + ", " +
              candidates[1]->path;
    return nullptr;
  }
  return LoadReferenced(name, problem, [&] { return LoadEntry(db, *candidates.front()); });
}

}  // namespace engine
