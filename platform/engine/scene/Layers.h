#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 named layers of a project. The engine's own layers are built in; the
// game names its own from its project settings.
class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;

  // Gives a layer its name; an index outside 0..31 is refused with a log error.
  static void Define(int layer, std::string name);
  // The layer with that name, or -1.
  static int NameToLayer(std::string_view name);
  // The layer's name, or the empty text.
  static std::string LayerToName(int layer);
};

// A set of layers as a 32-bit mask.
struct LayerMask {
  std::uint32_t value = 0;

  static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
  // Every layer except Ignore Raycast: what queries use when not told otherwise.
  static constexpr LayerMask DefaultRaycastLayers() { return {~(1u << Layers::kIgnoreRaycast)}; }
  // The mask of the named layers; unknown names add nothing.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer & 1u) != 0; }

  friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace engine
