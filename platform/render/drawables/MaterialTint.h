#pragma once

#include "engine/math/Color.h"
#include "engine/presentation/Material.h"

namespace engine {

// The colour a material multiplies its renderer's colour by: its "_Color" when
// the material declares and sets it, else white.
Color MaterialTint(const Material& material);
Color Multiply(Color a, Color b);
// Channels clamped to 0..1, with a channel that is not a number as 0.
Color32 ToBytes(Color color);

}  // namespace engine
