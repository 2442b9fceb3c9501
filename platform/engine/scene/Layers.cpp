/*
 * Keeps one table of layer names for the whole process, indexed by layer number; Define writes it,
 * the lookups read it, and GetMask builds its bits through NameToLayer.
 */
#include "engine/scene/Layers.h"

#include <array>

#include "engine/runtime/Log.h"

namespace engine {
namespace {

std::array<std::string, Layers::kCount>& LayerNames() {
  static std::array<std::string, Layers::kCount> names = [] {
    // Slots not named below, such as 3 and 6 to 31, stay empty until Define fills them.
    std::array<std::string, Layers::kCount> built{};
    built[0] = "Default";
    built[1] = "TransparentFX";
    built[2] = "Ignore Raycast";
    built[4] = "Water";
    built[5] = "UI";
    return built;
  }();
  return names;
}

}  // namespace

void Layers::Define(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) {
    Log::Error("layer index {} for \"{}\" is outside 0..31", layer, name);
    return;
  }
  LayerNames()[static_cast<std::size_t>(layer)] = std::move(name);
}

int Layers::NameToLayer(std::string_view name) {
  // Without this, an empty name would match the first unnamed slot.
  if (name.empty()) return -1;
  const auto& names = LayerNames();
  // When two layers share a name, the lower index wins.
  for (int i = 0; i < kCount; ++i)
    if (names[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return LayerNames()[static_cast<std::size_t>(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (std::string_view name : names) {
    int layer = Layers::NameToLayer(name);
    // With the built-in names, "Water" and "UI" give 16 | 32 = 48.
    if (layer >= 0) mask.value |= 1u << layer;
  }
  return mask;
}

}  // namespace engine
