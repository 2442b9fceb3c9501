#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Reflection.h"

namespace engine {

// The resources folder: data assets and templates in JSON files (each with its
// "type"), images and sounds by path. Files are indexed on first use and loaded
// once; loaded assets live until the folder is changed.
//
// Paths are relative to the folder, with "/" and without the extension.
class Resources {
 public:
  // Chooses the folder and forgets every asset loaded from the previous one. Call
  // it before the game holds any asset.
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& root();

  // Every data asset of T (or a type derived from it) below the folder, recursively,
  // in path order. A malformed file raises AssetError.
  template <class T>
  static std::vector<const T*> LoadAll(std::string_view folder = "") {
    return Typed<T>(LoadAllOf(TypeOf<T>(), folder, nullptr));
  }

  // The same, but a file that cannot be loaded (malformed, or referring to one
  // that is) is left out and handed to `refused` with its error; the rest load.
  using Refused = std::function<void(const AssetError&)>;
  template <class T>
  static std::vector<const T*> LoadAllLoadable(const Refused& refused, std::string_view folder = "") {
    return Typed<T>(LoadAllOf(TypeOf<T>(), folder, &refused));
  }

  // The asset at the path, or none when there is none of that kind there. A
  // malformed file raises AssetError.
  template <class T>
  static const T* Load(std::string_view path) {
    return dynamic_cast<const T*>(LoadPath(path));
  }

  // For field readers: resolve a reference, or say why not.
  static const Asset* FindByName(std::string_view name, const AssetRefSlot& slot, std::string& problem);
  static const Asset* FindByPath(std::string_view path, const AssetRefSlot& slot, std::string& problem);

  // For loaders of each kind of asset: the identity of a loaded asset.
  static void Describe(Asset& asset, std::string name, std::string path);
  static void SetFile(Sprite& sprite, std::string file);
  static void SetFile(AudioClip& clip, std::string file);

 private:
  template <class T>
  static const TypeInfo& TypeOf() {
    const TypeInfo* type = Types::Of<T>();
    if (!type) throw AssetError(std::string("no registered type for ") + typeid(T).name());
    return *type;
  }
  template <class T>
  static std::vector<const T*> Typed(const std::vector<const Asset*>& assets) {
    std::vector<const T*> found;
    for (const Asset* asset : assets)
      if (auto* typed = dynamic_cast<const T*>(asset)) found.push_back(typed);
    return found;
  }
  // Raises the first file's error when `refused` is none.
  static std::vector<const Asset*> LoadAllOf(const TypeInfo& type, std::string_view folder, const Refused* refused);
  static const Asset* LoadPath(std::string_view path);
};

}  // namespace engine
