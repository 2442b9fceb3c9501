/*
 * Works out how many window pixels a canvas unit covers, from a fixed factor or from the window's
 * ratio to a reference resolution. Settings are checked first, so that the logarithms only see
 * positive numbers.
 */
#include "ui/rect/CanvasScaler.h"

#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Log.h"

namespace ui {

float CanvasScaler::ScaleFor(engine::Vector2 screen) {
  auto positive = [](float v) { return std::isfinite(v) && v > 0; };
  bool sane = positive(scaleFactor) && positive(referenceResolution.x) && positive(referenceResolution.y) &&
              std::isfinite(matchWidthOrHeight);
  if (insane_.First(!sane))
    engine::Log::Error("the canvas scaler of \"{}\" has a scale or reference resolution that is not a positive number",
                       name());
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return positive(scaleFactor) ? scaleFactor : 1.0f;
  // An empty window has no usable ratio, as the logarithm of 0 is not finite.
  if (!positive(screen.x) || !positive(screen.y)) return 1;
  engine::Vector2 reference = sane ? referenceResolution : engine::Vector2{800, 600};
  // A match that is not finite counts as 0, the width alone.
  float match = std::isfinite(matchWidthOrHeight) ? engine::Mathf::Clamp01(matchWidthOrHeight) : 0.0f;
  // Between the two ratios in powers of two, so that halving one and doubling the
  // other cancel out.
  float logWidth = std::log2(screen.x / reference.x);
  float logHeight = std::log2(screen.y / reference.y);
  // A 1600 by 300 window against 800 by 600 gives logarithms 1 and -1; a match of 0.5 lands on 0,
  // a scale of 1.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void CanvasScaler::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("uiScaleMode", uiScaleMode);
  visitor.Field("scaleFactor", scaleFactor);
  visitor.Field("referenceResolution", referenceResolution);
  visitor.Field("matchWidthOrHeight", matchWidthOrHeight);
}

}  // namespace ui
