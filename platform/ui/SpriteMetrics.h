#pragma once

#include "engine/assets/Asset.h"
#include "engine/math/Vector2.h"

namespace ui {

// The nine-slice borders of a sprite, in its pixels from each edge.
struct SpriteBorder {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;
};

// What the UI needs to know of a sprite's image: its frame's size (an image's
// natural size, one canvas unit per pixel) and its nine-slice borders. The window's
// sprite back-end implements it; without one every sprite is of unknown size and
// without borders.
class SpriteMetrics {
 public:
  virtual ~SpriteMetrics() = default;
  // The frame's size in pixels; zero when the image is unknown or unreadable.
  virtual engine::Vector2 Size(const engine::Sprite& sprite) = 0;
  virtual SpriteBorder Border(const engine::Sprite& sprite) = 0;
};

}  // namespace ui
