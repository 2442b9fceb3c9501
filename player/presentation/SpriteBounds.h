#pragma once

#include <optional>

#include "engine/math/Bounds.h"

namespace engine {
class SpriteRenderer;
}

namespace kv {

// Where the renderer's sprite lies in the world (frame size, pivot and scale),
// known without a window; none without a sprite or when its image cannot be read.
std::optional<engine::Bounds> SpriteBounds(const engine::SpriteRenderer& renderer);

}  // namespace kv
