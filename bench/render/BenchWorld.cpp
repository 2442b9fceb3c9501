/*
 * Builds an offscreen world for benchmarks: types are registered first, then window, renderer and
 * world are made in turn and the UI is given the renderer's metrics. Callers then repeat step,
 * submit and flush.
 */
#include "bench/render/BenchWorld.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "engine/EngineTypes.h"
#include "engine/assets/Resources.h"
#include "render/RenderTypes.h"
#include "render/window/Screen.h"
#include "ui/UiSystem.h"
#include "ui/UiTypes.h"

namespace engine::bench {

BenchWorld::BenchWorld() {
  RegisterEngineTypes();
  RegisterRenderTypes();
  ui::RegisterUiTypes();
  Resources::SetRoot(KV_RESOURCES_DIR);
  // Set before the window opens, because SDL reads the driver hint when its video starts.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (!window_.Open({"bench", 1280, 720, false})) std::abort();
  frame_ = std::make_unique<FrameRenderer>(window_.renderer());
  world_ = std::make_unique<World>("bench", clock_);
  Screen::Resize(1280, 720);
  auto& interface = world_->Get<ui::UiSystem>();
  interface.fontMetrics(frame_->fontMetrics());
  interface.spriteMetrics(&frame_->spriteMetrics());
  interface.screenSize({1280, 720});
}

BenchWorld::~BenchWorld() {
  // The UI was given a pointer to the frame's sprite metrics, so the world goes first.
  world_.reset();
  frame_.reset();
}

void BenchWorld::Step() {
  clock_.Advance(1.0 / 60);
  world_->Step();
}

void BenchWorld::Submit() {
  World::Scope scope(*world_);
  frame_->Draw(*world_, &world_->Get<ui::UiSystem>().BuildDrawList());
}

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  // The second field counts resident pages: 500 pages of 4096 bytes give 2000 kilobytes. An
  // unreadable file gives 0.
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace engine::bench
