#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class SceneObject;
class Transform;
struct TypeInfo;
class World;

// An object template: a tree of objects with their components and editor-set
// fields, from which worlds make copies. References inside the tree are paths:
// "/" is the root, "/A/B" a path from the root, "." the object holding the field and
// "A/B" a path below it.
class Template final : public Asset {
 public:
  struct ComponentNode {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    // As the file gives them, checked at load; held apart so that the JSON
    // library stays with the loader.
    std::shared_ptr<const nlohmann::json> fields;

    // The text the file gives the field, or none when it gives none or no text.
    std::optional<std::string> Text(std::string_view field) const;
  };
  struct Node {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    bool isStatic = false;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    std::vector<ComponentNode> components;
    std::vector<Node> children;
  };

  // Reads and checks a template file: every component type is known, every field
  // reads, every reference resolves. Raises AssetError naming the file and field.
  // `where` places the tree inside a larger file (a scene's objects) for errors.
  static std::unique_ptr<Template> Parse(const nlohmann::json& document, const std::string& file,
                                         const std::string& where = {});

  const Node& root() const { return root_; }
  const std::string& file() const { return file_; }

  // Builds the copy in the world, inactive, with its fields set; the caller
  // activates it (which runs the creation steps).
  SceneObject& Build(World& world, Transform* parent) const;

 private:
  Node root_;
  std::string file_;
};

}  // namespace engine
