#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine {

class FieldVisitor;
class Scene;
class Template;

// A data asset loaded from the resources folder: its name is its file's name
// without the extension, its path the file's path below the folder without it.
class Asset : public Object {
 public:
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }

  // The editor-set fields, as the data file gives them.
  virtual void Fields(FieldVisitor& visitor);
  // After the fields are read: derived values and checks (raise AssetError).
  virtual void OnLoaded() {}

 private:
  friend class Resources;
  std::string name_;
  std::string path_;
};

// An image, found by its path (sprites).
class Sprite final : public Asset {
 public:
  // The image file, relative to the resources folder.
  const std::string& file() const { return file_; }

 private:
  friend class Resources;
  std::string file_;
};

// A sound, found by its path.
class AudioClip final : public Asset {
 public:
  const std::string& file() const { return file_; }

 private:
  friend class Resources;
  std::string file_;
};

// Whether references to assets of the type are paths (sprites, sounds, templates)
// rather than names (data assets).
template <class T>
struct AddressedByPath : std::false_type {};
template <>
struct AddressedByPath<Sprite> : std::true_type {};
template <>
struct AddressedByPath<AudioClip> : std::true_type {};
template <>
struct AddressedByPath<Template> : std::true_type {};
template <>
struct AddressedByPath<Scene> : std::true_type {};

// A data file that cannot be loaded: the message names the file and the field.
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
