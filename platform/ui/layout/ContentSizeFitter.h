#pragma once

#include <cstdint>

#include "engine/assets/EnumNames.h"
#include "ui/UiBehaviour.h"
#include "ui/layout/LayoutSource.h"

namespace ui {

enum class FitMode : std::int32_t { Unconstrained, MinSize, PreferredSize };

// Sizes its own rectangle to what its content asks for (the layout sources on its
// object: a text, a layout group), on each axis as set.
class ContentSizeFitter : public UiBehaviour, public LayoutController {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayoutHorizontal() override { Fit(Axis::Horizontal); }
  void SetLayoutVertical() override { Fit(Axis::Vertical); }
  bool controlsSelf() const override { return true; }
  void Fields(engine::FieldVisitor& visitor) override;

 private:
  void Fit(Axis axis);
};

inline constexpr std::array<std::string_view, 3> kFitModeNames{"Unconstrained", "MinSize", "PreferredSize"};

}  // namespace ui

template <>
struct engine::EnumText<ui::FitMode> : engine::EnumNames<ui::FitMode, ui::kFitModeNames> {};
