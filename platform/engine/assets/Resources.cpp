/*
 * Indexes the asset files below a root folder, loads them on demand and hands out pointers to one
 * shared copy of each. The first query after SetRoot walks the folders and records path, kind and
 * parsed JSON; an asset is built only when a lookup reaches LoadEntry, which tries the loaded map
 * first. References inside a file come back in through FindByPath and FindByName while the outer
 * load is still running, so data assets note their place in the load order and undo everything
 * after it on failure. This state lives in one Database.
 */
#include "engine/assets/Resources.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "engine/assets/JsonFieldReader.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SafeFile.h"
#include "engine/scene/Scene.h"
#include "engine/assets/Template.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Only Data entries are built through the type registry; the other kinds have fixed asset classes.
enum class EntryKind { Data, Template, Scene, Image, Sound, Other };

struct Entry {
  std::string path;  // relative, "/" separated, without extension
  std::string stem;
  fs::path file;
  EntryKind kind = EntryKind::Other;
  std::string typeName;  // data assets
  // Set when the JSON is unusable. Indexing goes on, and the error is raised once something needs
  // the entry.
  std::string parseError;
  // Null for images, sounds and unusable JSON.
  std::shared_ptr<json> document;
};

struct Database {
  fs::path root;
  bool indexed = false;
  std::map<std::string, Entry> byPath;  // ordered: LoadAll returns path order
  // Files in different folders may share a stem, hence a multimap; the values are keys of byPath.
  std::multimap<std::string, std::string> pathsByStem;
  // Owns the assets. Callers hold plain pointers, which end with the entry in TakeBack or SetRoot.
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

// Extensions are compared exactly, including case; a file that matches none is left out of the
// index.
EntryKind KindOfExtension(const std::string& extension) {
  if (extension == ".json") return EntryKind::Data;
  if (extension == ".png" || extension == ".jpg") return EntryKind::Image;
  if (extension == ".wav" || extension == ".ogg" || extension == ".mp3") return EntryKind::Sound;
  return EntryKind::Other;
}

// The index's walk made each file's path by appending to the root: taking the
// root off is enough, and spares resolving every folder on the way (thousands
// of system calls at start).
fs::path UnderRoot(const fs::path& file, const fs::path& root) { return file.lexically_relative(root); }

// A file the index takes: its kind and, for JSON, what it says.
Entry IndexEntry(const fs::path& root, const fs::path& file) {
  Entry entry;
  entry.file = file;
  // With root "data", the file "data/items/sword.json" gets the path "items/sword" and the stem
  // "sword".
  entry.path = UnderRoot(file, root).replace_extension().generic_string();
  entry.stem = file.stem().string();
  entry.kind = KindOfExtension(file.extension().string());
  SafeFile::Contents contents;
  if (entry.kind == EntryKind::Data) {
    contents = SafeFile::Read(file);
  } else if (entry.kind != EntryKind::Other) {
    // Images and sounds are read when drawn or played; that they can be is known now.
    if (int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
      contents.state = SafeFile::Contents::State::Read;
      ::close(fd);
    } else {
      contents = {SafeFile::Contents::State::Unreadable, {}, std::error_code(errno, std::generic_category()).message()};
    }
  }
  if (contents.state == SafeFile::Contents::State::Unreadable)
    throw AssetError(file.string() + ": cannot read the file: " + contents.problem);
  if (entry.kind != EntryKind::Data) return entry;
  // The false argument turns parse exceptions off; broken text comes back as a discarded value
  // instead.
  json document = json::parse(contents.text, nullptr, false);
  if (document.is_discarded()) {
    entry.parseError = "not valid JSON";
  } else if (!document.is_object() || !document.contains("type") || !document["type"].is_string()) {
    entry.parseError = "expected an object with a \"type\"";
  } else {
    entry.typeName = document["type"].get<std::string>();
    // These two type names select a parser of their own in LoadEntry instead of a create function
    // from the registry.
    if (entry.typeName == "Template") entry.kind = EntryKind::Template;
    if (entry.typeName == "Scene") entry.kind = EntryKind::Scene;
    entry.document = std::make_shared<json>(std::move(document));
  }
  return entry;
}

// Every file below the folder. A folder or file that is missing or cannot be
// read raises AssetError with its path: a run without all its data must not start.
// Linked folders are not followed (a link may lead back up).
void Index(Database& db) {
  if (db.indexed) return;
  if (db.root.empty()) {
    Log::Error("no resources folder is chosen");
    // Marked as indexed so that the error is logged once per SetRoot, not at every query; lookups
    // then find nothing.
    db.indexed = true;
    return;
  }
  // Collected locally and moved over at the end: if the walk throws, the database stays empty and
  // unindexed, and the next query walks again.
  std::map<std::string, Entry> byPath;
  std::vector<fs::path> folders{db.root};
  while (!folders.empty()) {
    fs::path folder = std::move(folders.back());
    folders.pop_back();
    std::error_code error;
    // A folder that cannot be opened sets the error and skips the loop; a failed increment ends
    // it. Both are reported after the loop.
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
      const fs::path& path = it->path();
      std::error_code linkError, targetError;
      const bool linked = it->is_symlink(linkError);
      // Unlike is_symlink, status follows links, so a link whose target is gone comes back as
      // not_found. That is tested before targetError to give it its own message.
      const fs::file_status target = it->status(targetError);
      if (target.type() == fs::file_type::not_found) throw AssetError(path.string() + ": it links to nothing");
      if (targetError) throw AssetError(path.string() + ": cannot read it: " + targetError.message());
      if (fs::is_directory(target)) {
        if (!linked) folders.push_back(path);
        continue;
      }
      // A link to a regular file passes here; only links to folders are left aside.
      if (!fs::is_regular_file(target)) continue;
      Entry entry = IndexEntry(db.root, path);
      if (entry.kind == EntryKind::Other) continue;
      // The extension is not part of the key, so "ui/icon.png" and "ui/icon.json" both claim
      // "ui/icon".
      if (byPath.contains(entry.path)) {
        Log::Warning("resources: \"{}\" exists with two extensions; keeping the first", entry.path);
        continue;
      }
      byPath.emplace(entry.path, std::move(entry));
    }
    if (error) throw AssetError(folder.string() + ": cannot read the folder: " + error.message());
  }
  db.byPath = std::move(byPath);
  // Built from the finished map, so each path it holds exists in byPath; FindByName relies on that
  // when it calls at().
  for (const auto& [path, entry] : db.byPath) db.pathsByStem.emplace(entry.stem, path);
  db.indexed = true;
}

bool InFolder(const std::string& path, std::string_view folder) {
  if (folder.empty()) return true;
  std::string prefix(folder);
  // The slash keeps the match to whole folder names: "items" takes "items/sword" but not
  // "items_old/sword".
  if (prefix.back() != '/') prefix += '/';
  return path.starts_with(prefix);
}

const Asset* LoadEntry(Database& db, const Entry& entry);

// Records the load order along with the asset, which TakeBack needs. The asset sits behind a
// unique_ptr, so the returned reference survives growth of the map.
Asset& Place(Database& db, const std::string& path, std::unique_ptr<Asset> asset) {
  db.loadOrder.push_back(path);
  return *db.loaded.emplace(path, std::move(asset)).first->second;
}

// Forgets every asset loaded since the mark.
void TakeBack(Database& db, std::size_t mark) {
  // With the order a, b, c, d and mark 2, c and d are destroyed and a and b stay.
  for (std::size_t i = mark; i < db.loadOrder.size(); ++i) db.loaded.erase(db.loadOrder[i]);
  db.loadOrder.resize(mark);
}

// Creates the object from its registered type, places it, then reads its fields. Any AssetError or
// standard exception on the way from there withdraws it again.
const Asset* LoadDataAsset(Database& db, const Entry& entry) {
  const TypeInfo* type = Types::Find(entry.typeName);
  if (!type) throw AssetError(Display(entry) + ": field type: unknown type \"" + entry.typeName + "\"");
  if (!type->create) throw AssetError(Display(entry) + ": field type: \"" + entry.typeName + "\" cannot be created");
  std::unique_ptr<Object> created = type->create();
  // Checked while created still owns the object, so a type that is no asset is freed by the throw.
  auto* asset = dynamic_cast<Asset*>(created.get());
  if (!asset) throw AssetError(Display(entry) + ": field type: \"" + entry.typeName + "\" is not a data asset");
  created.release();
  std::unique_ptr<Asset> owned(asset);
  Resources::Describe(*owned, entry.stem, entry.path);
  // Registered before its fields are read, so references that lead back to it resolve.
  const std::size_t mark = db.loadOrder.size();
  Asset& placed = Place(db, entry.path, std::move(owned));
  try {
    // A copy, because the document belongs to the index and must still have its "type" if the load
    // is tried again. The key is removed as no field consumes it and Finish would reject it.
    json fields = *entry.document;
    fields.erase("type");
    // No resolver is passed, so an object reference in a data asset can only be null.
    JsonFieldReader reader(fields, Display(entry));
    placed.Fields(reader);
    reader.Finish();
    // Inside the try, so an asset that refuses its own values here is taken back like one with a
    // bad field.
    placed.OnLoaded();
  } catch (const AssetError&) {
    // If A loads B, B points back to A and a later field of A fails, both must go, or B would keep
    // a pointer to a destroyed A.
    TakeBack(db, mark);
    throw;
  } catch (const std::exception& e) {
    TakeBack(db, mark);
    // Other exceptions do not name the file, so it is put in front; an AssetError passes
    // unchanged.
    throw AssetError(Display(entry) + ": " + e.what());
  }
  return &placed;
}

const Asset* LoadEntry(Database& db, const Entry& entry) {
  // A data asset that is still reading its fields is found here too, which is how circular
  // references end.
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
      // The file name keeps its extension and is relative to the root: "ui/icon.png" for the asset
      // path "ui/icon".
      Resources::SetFile(*sprite, UnderRoot(entry.file, db.root).generic_string());
      return &Place(db, entry.path, std::move(sprite));
    }
    case EntryKind::Sound: {
      auto clip = std::make_unique<AudioClip>();
      Resources::Describe(*clip, entry.stem, entry.path);
      Resources::SetFile(*clip, UnderRoot(entry.file, db.root).generic_string());
      return &Place(db, entry.path, std::move(clip));
    }
    case EntryKind::Other:
      // Index drops entries of this kind; the case only completes the switch.
      break;
  }
  return nullptr;
}

// Loads the asset that a field refers to: a referred file that cannot be loaded
// is the referring field's problem, so the error names both.
template <class Load>
const Asset* LoadReferenced(std::string_view reference, std::string& problem, Load&& load) {
  // Null with problem left untouched means that load found nothing, and the caller words that
  // case. Nested failures chain, each level adding the reference that led to it.
  try {
    return load();
  } catch (const AssetError& error) {
    problem = "\"" + std::string(reference) + "\" cannot be loaded: " + error.what();
    return nullptr;
  }
}

// The asset of the entry when it is of the type; none when it is not.
const Asset* LoadIfOfType(Database& db, const Entry& entry, const TypeInfo& type) {
  // Unusable JSON has no known type, so it is an error whichever type was asked for.
  if (!entry.parseError.empty() && entry.kind == EntryKind::Data)
    throw AssetError(Display(entry) + ": " + entry.parseError);
  // Images and sounds never match here, so LoadAllOf does not return them.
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
  // The type is compared before loading, so files of other types are not built just to be passed
  // over.
  return fileType->IsA(type) ? LoadEntry(db, entry) : nullptr;
}

}  // namespace

// Destroys the loaded assets, so pointers obtained earlier must no longer be used. The new folder
// is not read until the next query.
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

// Returns the matches in path order. A failure of the index itself is thrown even when a refused
// handler is given.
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
      // Without a handler the first bad file ends the call; with one, it is reported and the rest
      // still load.
      if (!refused) throw;
      (*refused)(error);
    }
  }
  return found;
}

// Null means that the path is not in the index; a file that is there but cannot be loaded throws
// instead.
const Asset* Resources::LoadPath(std::string_view path) {
  Database& db = TheDatabase();
  Index(db);
  auto found = db.byPath.find(std::string(path));
  return found == db.byPath.end() ? nullptr : LoadEntry(db, found->second);
}

const Asset* Resources::FindByPath(std::string_view path, const AssetRefSlot& slot, std::string& problem) {
  const Asset* asset = LoadReferenced(path, problem, [path] { return LoadPath(path); });
  // An empty problem tells an unknown path from a failed load, so the caller must pass problem in
  // empty.
  if (!asset && problem.empty()) {
    problem = "nothing at the resources path \"" + std::string(path) + "\"";
  } else if (asset && !slot.accepts(*asset)) {
    // The asset stays loaded; only this field refuses it.
    problem = "\"" + std::string(path) + "\" is not of the field's kind";
    asset = nullptr;
  }
  return asset;
}

// Searches data assets by file stem, whatever their folder, and needs exactly one of the wanted
// type. An unregistered wanted type matches nothing.
const Asset* Resources::FindByName(std::string_view name, const AssetRefSlot& slot, std::string& problem) {
  Database& db = TheDatabase();
  Index(db);
  const TypeInfo* wanted = Types::Find(std::type_index(slot.wanted));
  std::vector<const Entry*> candidates;
  auto [first, last] = db.pathsByStem.equal_range(std::string(name));
  for (auto it = first; it != last; ++it) {
    const Entry& entry = db.byPath.at(it->second);
    // Templates, scenes, images and sounds cannot be referred to by name, and unusable JSON has no
    // type to compare.
    if (entry.kind != EntryKind::Data || !entry.parseError.empty()) continue;
    const TypeInfo* type = Types::Find(entry.typeName);
    if (type && wanted && type->IsA(*wanted)) candidates.push_back(&entry);
  }
  if (candidates.empty()) {
    problem = "no asset named \"" + std::string(name) + "\" of the field's kind";
    return nullptr;
  }
  // Names two of the matching paths rather than choosing one, as the pick would depend on folder
  // names. Equal stems of unrelated types were already filtered out above.
  if (candidates.size() > 1) {
    problem = "several assets are named \"" + std::string(name) + "\": " + candidates[0]->path + ", " +
              candidates[1]->path;
    return nullptr;
  }
  return LoadReferenced(name, problem, [&] { return LoadEntry(db, *candidates.front()); });
}

}  // namespace engine
