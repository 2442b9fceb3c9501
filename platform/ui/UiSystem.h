#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Object.h"
#include "engine/scene/WorldSystem.h"
#include "ui/Clipboard.h"
#include "ui/DrawList.h"
#include "ui/FontMetrics.h"
#include "ui/SpriteMetrics.h"
#include "ui/rect/Affine2.h"
#include "ui/text/MonospaceFontMetrics.h"

namespace engine {
class World;
}

namespace ui {

class Canvas;
class Graphic;
class RectTransform;
class UiBehaviour;

// The UI of one world: the window it fills, the services it measures and copies
// with, its canvases, and the passes that lay them out, hit-test them and list what
// to draw. Each frame: at its start the layout is brought up to date and the event
// system handles the input; at its end the layout again. The window's renderer then
// asks for the draw list.
//
// The window run hands in: the window's size (each frame, before the world steps),
// the font metrics, the sprite metrics and the clipboard (once; they must outlive
// the world). Without them: 1280 x 720, monospace metrics, sprites of unknown
// size, a clipboard of its own.
class UiSystem final : public engine::WorldSystem {
 public:
  explicit UiSystem(engine::World& world);

  engine::World& world() const { return world_; }
  engine::Vector2 screenSize() const { return screenSize_; }
  void screenSize(engine::Vector2 pixels);
  FontMetrics& fontMetrics() const { return *fonts_; }
  void fontMetrics(FontMetrics& metrics) {
    fonts_ = &metrics;
    ++fontsVersion_;
  }
  // Counts the changes of metrics: texts measured with others measure again.
  std::uint32_t fontMetricsVersion() const { return fontsVersion_; }
  SpriteMetrics* spriteMetrics() const { return sprites_; }
  void spriteMetrics(SpriteMetrics* metrics) { sprites_ = metrics; }
  Clipboard& clipboard() const { return *clipboard_; }
  void clipboard(Clipboard& clipboard) { clipboard_ = &clipboard; }

  // Layout. Marking finds the layout root above the rectangle (the highest of an
  // unbroken chain of layout groups) and rebuilds it at the next update; marks made
  // while a rebuild runs are ignored (the rebuild sets them itself).
  void MarkLayoutForRebuild(RectTransform& rect);
  // Fits the screen canvases to the window and rebuilds every marked layout.
  void UpdateLayout();
  bool rebuildingLayout() const { return rebuilding_; }
  // Rebuilds the layout of the rectangle and what lies below it, now.
  void RebuildLayout(RectTransform& rect);

  // The topmost graphic that takes the pointer at a screen point (pixels, origin
  // bottom-left, y up), in the reverse of the draw order; none when the point is
  // over no UI.
  Graphic* Raycast(engine::Vector2 screen);

  // Lays out and lists what every canvas draws this frame.
  const DrawList& BuildDrawList();

  // For the UI's components.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  // Components whose layout inputs can change without telling (a text field set by
  // code) are asked once per frame whether they did.
  void Watch(UiBehaviour& behaviour);
  void Unwatch(UiBehaviour& behaviour);
  // The hit-test list is stale (a graphic went away).
  void Invalidate() { targetsFresh_ = false; }

  void BeginFrame() override;
  void EndFrame() override;

 private:
  struct Target {
    Graphic* graphic;
    Affine2 fromScreen;
    engine::Rect rect;
    engine::Rect clip;
    bool clipped;
  };
  struct WalkState;
  void Walk(RectTransform& rect, const WalkState& parent, bool draw);
  void WalkCanvases(bool draw);
  void EmitGraphic(Graphic& graphic, const engine::Rect& local, const WalkState& state);
  const std::vector<Canvas*>& SortedRoots();

  engine::World& world_;
  engine::Vector2 screenSize_{1280, 720};
  MonospaceFontMetrics monospace_;
  MemoryClipboard ownClipboard_;
  FontMetrics* fonts_ = &monospace_;
  std::uint32_t fontsVersion_ = 0;
  SpriteMetrics* sprites_ = nullptr;
  Clipboard* clipboard_ = &ownClipboard_;
  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> roots_;  // kept between walks: a steady frame allocates nothing
  std::vector<UiBehaviour*> watched_;
  std::vector<engine::Ref<RectTransform>> dirty_;
  std::vector<Target> targets_;
  bool targetsFresh_ = false;
  bool rebuilding_ = false;
  DrawList drawList_;
};

}  // namespace ui
