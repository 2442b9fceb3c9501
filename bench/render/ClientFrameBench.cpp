/*
 * Times a client frame over a fixed scene of sprites, labels and a slot window. The window is
 * composed as JSON, parsed into a template and instantiated next to objects created directly in
 * the world. After a few warming frames, each iteration steps, submits and flushes the world, with
 * the clock read between submit and flush so that SDL's share is reported separately from the
 * benchmark's own time.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "bench/render/BenchWorld.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/presentation/TextLabel.h"
#include "render/camera/Camera.h"

namespace engine::bench {
namespace {

// A window of 200 slots (a grid of images) on a screen canvas.
nlohmann::json SlotWindow() {
  auto rect = [](nlohmann::json anchorMin, nlohmann::json anchorMax, nlohmann::json size, nlohmann::json at) {
    return nlohmann::json{{"type", "RectTransform"}, {"anchorMin", anchorMin}, {"anchorMax", anchorMax},
                          {"pivot", {0.5, 0.5}}, {"sizeDelta", size}, {"anchoredPosition", at}};
  };
  // The slots carry no position of their own; the grid above them in the tree lays them out.
  nlohmann::json slots = nlohmann::json::array();
  for (int i = 0; i < 200; ++i)
    slots.push_back({{"name", "Slot " + std::to_string(i)},
                     {"components", {rect({0, 1}, {0, 1}, {32, 32}, {0, 0}),
                                     {{"type", "Image"}, {"sprite", "Sprites/Sample/Slot"}}}}});
  // Stretched over the window less 20 units each way, which leaves 680 by 340. Twenty columns need
  // 20 * 32 + 19 * 2 = 678 and ten rows need 338, so all the slots fit.
  nlohmann::json grid = {{"name", "Grid"},
                         {"components", {rect({0, 0}, {1, 1}, {-20, -20}, {0, 0}),
                                         {{"type", "GridLayoutGroup"}, {"cellSize", {32, 32}}, {"spacing", {2, 2}},
                                          {"constraint", "FixedColumnCount"}, {"constraintCount", 20}}}},
                         {"children", slots}};
  nlohmann::json window = {{"name", "Window"},
                           {"components", {rect({0.5, 0.5}, {0.5, 0.5}, {700, 360}, {0, 0}),
                                           {{"type", "Image"}, {"sprite", "Sprites/Sample/Panel"}}}},
                           {"children", {grid}}};
  return {{"type", "Template"},
          {"name", "Interface"},
          {"components", {rect({0, 0}, {0, 0}, {1280, 720}, {0, 0}), {{"type", "Canvas"}}}},
          {"children", {window}}};
}

// 500 sprites and 500 labels in the camera's view, and the window of 200 slots.
void Populate(BenchWorld& bench) {
  World& world = bench.world();
  SceneObject& eye = world.CreateObject("Main Camera");
  eye.tag("MainCamera");
  // Half the view's height: 22.5 units over 720 pixels is 32 pixels a unit, and the view is 40
  // units wide.
  eye.AddComponent<Camera>().orthographicSize = 11.25f;
  const Sprite* slime = Resources::Load<Sprite>("Sprites/Sample/Slime");
  for (int i = 0; i < 500; ++i) {
    // Rows of 25: x runs from -19 to 19.4 and y from -10 to 9, inside the view, so culling drops
    // none of them.
    Vector3 at{-19 + static_cast<float>(i % 25) * 1.6f, -10 + static_cast<float>(i / 25), 0};
    SceneObject& object = world.CreateObject("Slime " + std::to_string(i));
    object.transform().position(at);
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = slime;
    // Lower sprites get a higher order and so cover those behind: y -10 gives 1000, y 9 gives
    // -900.
    renderer.sortingOrder = -static_cast<int>(at.y * 100);
    SceneObject& name = world.CreateObject("Name", &object.transform());
    name.transform().localPosition({0, 0.6f, 0});
    auto& label = name.AddComponent<TextLabel>();
    label.text = "Lv " + std::to_string(i % 60);
    label.fontSize = 0.5f;
  }
  std::unique_ptr<Template> window = Template::Parse(SlotWindow(), "bench");
  world.Instantiate(*window);
}

// The frame of the client without SDL's own drawing: the world's step (layout and
// events), culling and sorting, the UI's draw list and the draw submission. SDL's
// rasterisation of the queued frame is timed apart, as "sdl_draw_ms".
void BM_ClientFrame(benchmark::State& state) {
  BenchWorld bench;
  Populate(bench);
  for (int i = 0; i < 3; ++i) {  // textures, glyphs and layout made once
    bench.Step();
    bench.Submit();
    bench.Flush();
  }
  double drawSeconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    bench.Step();
    bench.Submit();
    auto submitted = std::chrono::steady_clock::now();
    // Needed in each iteration though it is left out of the iteration time, or the queued drawing
    // would pile up into later frames.
    bench.Flush();
    auto drawn = std::chrono::steady_clock::now();
    // Manual time, so only step and submit count towards the reported result.
    state.SetIterationTime(std::chrono::duration<double>(submitted - start).count());
    drawSeconds += std::chrono::duration<double>(drawn - submitted).count();
  }
  // The mean per frame: 0.5 seconds over 100 iterations gives 5 ms.
  state.counters["sdl_draw_ms"] = benchmark::Counter(drawSeconds * 1000 / static_cast<double>(state.iterations()));
  state.counters["drawn"] = bench.frame().scene().stats().drawn;
}
BENCHMARK(BM_ClientFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine::bench
