/*
 * Keeps one list of layer names for the whole process, with a version number that moves at every
 * replacement. Load checks a scene's section and hands the names to Define, which swaps the list.
 * Lookups turn a name into an index, and Kept compares versions to skip the search.
 */
#include "render/sorting/SortingLayers.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

std::vector<std::string>& List() {
  static std::vector<std::string> names{"Default"};
  return names;
}

// Starts at 1 so that a new Kept, holding 0, searches on first use.
std::uint64_t& Version() {
  static std::uint64_t version = 1;
  return version;
}

}  // namespace

void SortingLayers::Define(std::vector<std::string> names) {
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  List() = std::move(names);
  ++Version();
}

void SortingLayers::Load(const Scene& scene) {
  const nlohmann::json* section = scene.Section("sortingLayers");
  if (!section) return;
  const nlohmann::json* names = section->contains("names") ? &(*section)["names"] : nullptr;
  std::vector<std::string> list;
  bool good = names && names->is_array();
  for (std::size_t i = 0; good && i < names->size(); ++i) {
    good = (*names)[i].is_string();
    if (good) list.push_back((*names)[i].get<std::string>());
  }
  if (!good) {
    Log::Error("{}: sortingLayers: expected {{\"names\": [the layers in drawing order]}}", scene.file());
    return;
  }
  // An empty array is valid too and leaves just "Default".
  Define(std::move(list));
}

const std::vector<std::string>& SortingLayers::names() { return List(); }

std::uint64_t SortingLayers::version() { return Version(); }

int SortingLayers::Kept::IndexOf(const std::string& name) {
  if (version_ != Version() || name_ != name) {
    name_ = name;
    version_ = Version();
    index_ = SortingLayers::IndexOf(name);
  }
  return index_;
}

int SortingLayers::IndexOf(std::string_view name) {
  const auto& names = List();
  auto found = std::find(names.begin(), names.end(), name);
  // Define keeps "Default" in the list, so this search succeeds and the index stays in range.
  if (found == names.end()) found = std::find(names.begin(), names.end(), "Default");
  return static_cast<int>(found - names.begin());
}

}  // namespace engine
