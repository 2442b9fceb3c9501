#pragma once

#include "engine/math/Color.h"

namespace engine {

class World;

// What the drawing of a world's scene takes from the world as a whole: the
// ambient light, which multiplies the colour of its sprites (world texts and
// the interface are unlit). One per world.
struct RenderSettings {
  explicit RenderSettings(World&) {}

  Color ambientLight = Color::white();
};

}  // namespace engine
