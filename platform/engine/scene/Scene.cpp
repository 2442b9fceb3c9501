/*
 * Turns a scene document into object templates and named sections, then builds those templates
 * into a world. LoadScene builds and activates the objects before it tells the systems, so
 * SceneLoaded finds them in place.
 */
#include "engine/scene/Scene.h"

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFieldReader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

std::unique_ptr<Scene> Scene::Parse(const nlohmann::json& document, const std::string& file) {
  auto scene = std::make_unique<Scene>();
  scene->file_ = file;
  nlohmann::json sections = nlohmann::json::object();
  for (const auto& [key, value] : document.items()) {
    if (key == "type") continue;
    if (key != "objects") {
      if (!value.is_object()) JsonFieldReader::Fail(file, key, "expected a section object");
      sections[key] = value;
      continue;
    }
    if (!value.is_array()) JsonFieldReader::Fail(file, key, "expected a list of objects");
    for (std::size_t i = 0; i < value.size(); ++i)
      scene->objects_.push_back(Template::Parse(value[i], file, "objects[" + std::to_string(i) + "]"));
  }
  scene->sections_ = std::make_shared<const nlohmann::json>(std::move(sections));
  return scene;
}

const nlohmann::json* Scene::Section(std::string_view name) const {
  // Null only in a Scene not made by Parse, which stores an object even when there are no
  // sections.
  if (!sections_) return nullptr;
  auto found = sections_->find(name);
  return found == sections_->end() ? nullptr : &*found;
}

void World::LoadScene(const Scene& scene) {
  Scope scope(*this);
  for (const auto& tree : scene.objects()) {
    SceneObject& object = tree->Build(*this, nullptr);
    // Applied once the tree is built; SetActive does nothing when the flag already matches.
    object.SetActive(tree->root().active);
  }
  ForEachSystem([&](WorldSystem& system) { system.SceneLoaded(scene); });
  // Only the address is kept, so the scene must outlive the world's use of it.
  loadedScenes_.push_back(&scene);
}

}  // namespace engine
