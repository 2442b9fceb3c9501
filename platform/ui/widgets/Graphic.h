#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "ui/UiBehaviour.h"

namespace ui {

struct DrawContext;

// Something the UI draws in its rectangle: a colour, whether pointers hit it, and
// a tint that selectables fade to show their state (it multiplies the colour).
class Graphic : public UiBehaviour {
 public:
  engine::Color color = engine::Color::white();
  bool raycastTarget = true;

  // Fades the tint to `target` over `duration` seconds of unscaled time (at once
  // for 0). Without `useAlpha` the tint's alpha stays.
  void CrossFadeColor(const engine::Color& target, float duration, bool useAlpha = true);
  engine::Color tint() const;
  // The colour as drawn: the colour times the tint.
  engine::Color drawnColor() const;

  // Adds the graphic's geometry; `local` is its rectangle.
  virtual void Populate(DrawContext& context, const engine::Rect& local) = 0;
  // Whether a point of its rectangle (in its own coordinates) hits it.
  virtual bool HitTest(engine::Vector2 local) const;

  void Fields(engine::FieldVisitor& visitor) override;

 private:
  engine::Color tintFrom_ = engine::Color::white();
  engine::Color tintTo_ = engine::Color::white();
  double fadeStart_ = 0;
  float fadeDuration_ = 0;
};

}  // namespace ui
