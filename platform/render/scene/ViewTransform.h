#pragma once

#include <SDL.h>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"

namespace engine {

class Camera;

// From world units to the pixels of what a camera draws into (SDL's, y down).
struct ViewTransform {
  Vector2 eye;
  float scale = 1;  // pixels per unit
  float width = 1;
  float height = 1;
  bool snap = false;
  Bounds view;

  static ViewTransform Of(const Camera& camera);
  SDL_FPoint ToPixels(Vector2 world) const {
    return {(world.x - eye.x) * scale + width * 0.5f, height * 0.5f - (world.y - eye.y) * scale};
  }
  float Snap(float pixels) const;
};

}  // namespace engine
