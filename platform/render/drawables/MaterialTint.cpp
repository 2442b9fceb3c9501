/*
 * Small colour helpers the drawables share: a material's tint, a channel-wise product and the
 * conversion to bytes.
 */
#include "render/drawables/MaterialTint.h"

#include <cmath>

namespace engine {

Color MaterialTint(const Material& material) {
  return material.HasValue("_Color") ? material.GetColor("_Color") : Color::white();
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color32 ToBytes(Color color) {
  // Infinity also becomes 0 here, rather than being clamped to full brightness.
  auto safe = [](float v) { return std::isfinite(v) ? v : 0.0f; };
  return Color{safe(color.r), safe(color.g), safe(color.b), safe(color.a)}.ToColor32();
}

}  // namespace engine
