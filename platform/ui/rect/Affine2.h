#pragma once

#include <cmath>

#include "engine/math/Vector2.h"

namespace ui {

// A 2D affine map: x' = a·x + c·y + tx, y' = b·x + d·y + ty. The UI's passes carry
// one down the tree instead of asking every transform for its parents again.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  engine::Vector2 Apply(engine::Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // This map after `inner`.
  Affine2 operator*(const Affine2& inner) const {
    return {a * inner.a + c * inner.b,       b * inner.a + d * inner.b,       a * inner.c + c * inner.d,
            b * inner.c + d * inner.d,       a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
  }
  // The inverse, or false for a map that flattens the plane.
  bool Inverse(Affine2& out) const {
    float det = a * d - b * c;
    if (!(std::fabs(det) > 1e-12f)) return false;
    float inv = 1 / det;
    out = {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    return true;
  }
  bool IsFinite() const {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(tx) &&
           std::isfinite(ty);
  }
  // How much longer a unit along y becomes (text sizes follow it).
  float VerticalScale() const { return std::sqrt(c * c + d * d); }
};

}  // namespace ui
