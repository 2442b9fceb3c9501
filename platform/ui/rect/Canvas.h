#pragma once

#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/assets/EnumNames.h"
#include "ui/UiBehaviour.h"

namespace ui {

enum class RenderMode : std::int32_t { ScreenSpaceOverlay, WorldSpace };

// The root of a UI tree. On the screen it fills the window: its rectangle is the
// screen's size divided by the scale factor (a CanvasScaler beside it decides it),
// its transform puts canvas units onto window pixels (origin bottom-left, y up).
// In the world it keeps its own rectangle and transform. Canvases draw in the
// order of `sortingOrder`; a canvas inside another is part of it, unless it
// overrides the sorting: then it draws (and takes pointers) as a layer of its own,
// over or under the others by its order, unclipped by the masks above it.
class Canvas : public UiBehaviour {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  bool overrideSorting = false;

  // Canvas units to window pixels, as of the last layout.
  float scaleFactor() const { return scaleFactor_; }
  // No canvas above it.
  bool isRootCanvas() const;
  // Drawn as a layer of its own: a root, or one that overrides the sorting.
  bool drawsOwnLayer() const { return overrideSorting || isRootCanvas(); }
  // Fits a screen canvas to the window.
  void FitScreen(engine::Vector2 screen);

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float scaleFactor_ = 1;
};

inline constexpr std::array<std::string_view, 2> kRenderModeNames{"ScreenSpaceOverlay", "WorldSpace"};

}  // namespace ui

template <>
struct engine::EnumText<ui::RenderMode> : engine::EnumNames<ui::RenderMode, ui::kRenderModeNames> {};
