#pragma once

#include "ui/SpriteMetrics.h"

namespace engine {

class RenderContext;

// The sizes of sprites as their images are, and the nine-slice borders their
// sheets give, for the UI's layout.
class TextureSpriteMetrics final : public ui::SpriteMetrics {
 public:
  explicit TextureSpriteMetrics(RenderContext& context) : context_(context) {}
  Vector2 Size(const Sprite& sprite) override;
  ui::SpriteBorder Border(const Sprite& sprite) override;

 private:
  RenderContext& context_;
};

}  // namespace engine
