#pragma once

#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/assets/EnumNames.h"
#include "ui/FaultNotice.h"
#include "ui/UiBehaviour.h"

namespace ui {

enum class ScaleMode : std::int32_t { ConstantPixelSize, ScaleWithScreenSize };

// How big a screen canvas's units are: a constant factor, or the screen against a
// reference resolution, matching its width (0), its height (1) or between.
class CanvasScaler : public UiBehaviour {
 public:
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;
  engine::Vector2 referenceResolution{800, 600};
  float matchWidthOrHeight = 0;

  // Window pixels per canvas unit on a screen of this size; a setting that is not
  // a positive number is logged once and counts as its default.
  float ScaleFor(engine::Vector2 screen);

  void Fields(engine::FieldVisitor& visitor) override;

 private:
  FaultNotice insane_;
};

inline constexpr std::array<std::string_view, 2> kScaleModeNames{"ConstantPixelSize", "ScaleWithScreenSize"};

}  // namespace ui

template <>
struct engine::EnumText<ui::ScaleMode> : engine::EnumNames<ui::ScaleMode, ui::kScaleModeNames> {};
