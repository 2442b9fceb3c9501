#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Template.h"

namespace engine {

class World;

// A scene file: its objects (each a tree in the template form, kept under its own
// name) and named sections that the world's systems read when the scene loads
// (the navigation system reads "navigation").
//   {"type": "Scene", "objects": [ ... ], "navigation": { ... }}
class Scene final : public Asset {
 public:
  static std::unique_ptr<Scene> Parse(const nlohmann::json& document, const std::string& file);

  const std::vector<std::unique_ptr<Template>>& objects() const { return objects_; }
  // A section by name, or none.
  const nlohmann::json* Section(std::string_view name) const;
  const std::string& file() const { return file_; }

 private:
  std::vector<std::unique_ptr<Template>> objects_;
  // Held apart so that the JSON library stays with the loader.
  std::shared_ptr<const nlohmann::json> sections_;
  std::string file_;
};

}  // namespace engine
