/*
 * Answers layout questions about sprites from two sources: sizes from the texture the context
 * holds, borders from the sheet's geometry.
 */
#include "render/ui/TextureSpriteMetrics.h"

#include "render/scene/RenderContext.h"
#include "render/sprites/SpriteSheet.h"

namespace engine {

Vector2 TextureSpriteMetrics::Size(const Sprite& sprite) {
  RenderContext::SpriteTexture texture = context_.TextureOf(sprite);
  // A placeholder gives a default Vector2, so layout never takes the placeholder's own size for
  // the sprite's.
  if (texture.placeholder) return {};
  return {static_cast<float>(texture.width), static_cast<float>(texture.height)};
}

ui::SpriteBorder TextureSpriteMetrics::Border(const Sprite& sprite) {
  SpriteBorders border = SpriteSheet::GeometryOf(sprite).border;
  return {static_cast<float>(border.left), static_cast<float>(border.bottom), static_cast<float>(border.right),
          static_cast<float>(border.top)};
}

}  // namespace engine
