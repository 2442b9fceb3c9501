/*
 * Computes the tint from the clock whenever it is asked for, so a running fade needs no update per
 * frame.
 */
#include "ui/widgets/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/scene/World.h"

namespace ui {

void Graphic::CrossFadeColor(const engine::Color& target, float duration, bool useAlpha) {
  // Starting from the tint as it is now lets a new fade take over a running one without a jump.
  engine::Color from = tint();
  engine::Color to = target;
  if (!useAlpha) to.a = from.a;
  tintFrom_ = from;
  tintTo_ = to;
  fadeStart_ = world().time().unscaledTime;
  // A negative, infinite or NaN duration becomes 0, which makes tint() return the target at once.
  fadeDuration_ = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
}

engine::Color Graphic::tint() const {
  if (!(fadeDuration_ > 0)) return tintTo_;
  float t = static_cast<float>((world().time().unscaledTime - fadeStart_) / fadeDuration_);
  if (t >= 1) return tintTo_;
  t = std::max(t, 0.0f);
  // Halfway from 1 to 0.5 this gives 1 + (0.5 - 1) * 0.5 = 0.75.
  auto mix = [t](float a, float b) { return a + (b - a) * t; };
  return {mix(tintFrom_.r, tintTo_.r), mix(tintFrom_.g, tintTo_.g), mix(tintFrom_.b, tintTo_.b),
          mix(tintFrom_.a, tintTo_.a)};
}

engine::Color Graphic::drawnColor() const {
  engine::Color t = tint();
  return {color.r * t.r, color.g * t.g, color.b * t.b, color.a * t.a};
}

bool Graphic::HitTest(engine::Vector2) const { return true; }

void Graphic::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("color", color);
  visitor.Field("raycastTarget", raycastTarget);
}

}  // namespace ui
