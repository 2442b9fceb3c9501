// The UI part of a client frame: a window of 200 inventory slots (a grid in a
// scroll view, each slot a frame, an icon and an amount) and 500 text labels over
// the screen, with the layout, the events of a moving mouse and the draw list.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/runtime/Clock.h"
#include "engine/scene/World.h"
#include "ui/UiSystem.h"
#include "ui/layout/ContentSizeFitter.h"
#include "ui/layout/GridLayoutGroup.h"
#include "ui/layout/LayoutRebuilder.h"
#include "ui/rect/Canvas.h"
#include "ui/rect/Mask.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Image.h"
#include "ui/widgets/ScrollRect.h"
#include "ui/widgets/Text.h"

namespace ui {
namespace {

using engine::Vector2;

class UiScene {
 public:
  explicit UiScene(int labels) {
    ui.screenSize({1280, 720});
    engine::SceneObject& root = world.CreateObject("Canvas");
    canvas = &root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    for (int i = 0; i < labels; ++i) {
      RectTransform& rect = Rect("Label", *canvas, {-600.0f + 60 * (i % 20), -340.0f + 28 * (i / 20)}, {56, 24});
      Text& text = rect.sceneObject().AddComponent<Text>();
      text.text = "Name " + std::to_string(i);
      text.fontSize = 12;
      this->labels.push_back(&text);
    }
    RectTransform& window = Rect("Inventory", *canvas, {300, 0}, {460, 600});
    window.sceneObject().AddComponent<Image>();
    window.sceneObject().AddComponent<Mask>();
    RectTransform& content = Rect("Content", window, {}, {440, 0});
    content.anchorMin({0.5f, 1});
    content.anchorMax({0.5f, 1});
    content.pivot({0.5f, 1});
    content.anchoredPosition({0, 0});
    auto& grid = content.sceneObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {40, 40};
    grid.spacing = {4, 4};
    grid.constraint = GridConstraint::FixedColumnCount;
    grid.constraintCount = 10;
    content.sceneObject().AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    auto& scroll = window.sceneObject().AddComponent<ScrollRect>();
    scroll.content = &content;
    scroll.horizontal = false;
    for (int i = 0; i < 200; ++i) {
      RectTransform& slot = Rect(std::to_string(i), content);
      slot.sceneObject().AddComponent<Image>();
      slot.sceneObject().AddComponent<Button>();
      Rect("Icon", slot, {}, {32, 32}).sceneObject().AddComponent<Image>().raycastTarget = false;
      Text& amount = Rect("Amount", slot, {8, -12}, {24, 14}).sceneObject().AddComponent<Text>();
      amount.text = std::to_string(i % 20 + 1);
      amount.raycastTarget = false;
    }
    grid_ = &content;
    Frame();
    ui.BuildDrawList();
  }

  RectTransform& Rect(const std::string& name, RectTransform& parent, Vector2 position = {}, Vector2 size = {100, 100}) {
    engine::SceneObject& object = world.CreateObject(name, &parent.transform());
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.sizeDelta(size);
    rect.anchoredPosition(position);
    return rect;
  }

  void Frame() {
    clock.Advance(1.0 / 60);
    world.Step();
  }

  engine::ManualClock clock;
  engine::World world{"bench", clock};
  engine::World::Scope scope{world};
  UiSystem& ui = world.Get<UiSystem>();
  RectTransform* canvas = nullptr;
  RectTransform* grid_ = nullptr;
  std::vector<Text*> labels;
};

// Laying out the 200 slots of the grid again (a window that resizes to its content
// in the same frame).
void BM_GridLayoutRebuild(benchmark::State& state) {
  UiScene scene(0);
  for (auto _ : state) LayoutRebuilder::ForceRebuildLayoutImmediate(*scene.grid_);
}
BENCHMARK(BM_GridLayoutRebuild)->Unit(benchmark::kMicrosecond);

// Asking an unchanged label for its size: no measuring.
void BM_UnchangedLabelSize(benchmark::State& state) {
  UiScene scene(1);
  Text& label = *scene.labels[0];
  for (auto _ : state) {
    benchmark::DoNotOptimize(label.preferredWidth());
    benchmark::DoNotOptimize(label.preferredHeight());
  }
}
BENCHMARK(BM_UnchangedLabelSize);

// One frame: the world's step (layout, the mouse over the slots, the scroll view)
// and the draw list; five labels change their text each frame.
void BM_UiFrame(benchmark::State& state) {
  UiScene scene(500);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    scene.world.input().SetMousePosition({800.0f + frame % 200, 360, 0});
    for (int i = 0; i < 5; ++i) scene.labels[static_cast<std::size_t>(i)]->text = "Hit " + std::to_string(frame + i);
    scene.Frame();
    benchmark::DoNotOptimize(scene.ui.BuildDrawList().commands().size());
  }
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

// The draw list alone, of the same scene.
void BM_UiDrawList(benchmark::State& state) {
  UiScene scene(500);
  for (auto _ : state) benchmark::DoNotOptimize(scene.ui.BuildDrawList().glyphs().size());
}
BENCHMARK(BM_UiDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ui
