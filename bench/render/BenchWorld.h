#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/runtime/Clock.h"
#include "engine/scene/World.h"
#include "render/scene/FrameRenderer.h"
#include "render/window/Window.h"

namespace engine::bench {

// A world drawn as the client without a display draws it: SDL's software
// renderer in a 1280 by 720 offscreen window, batching the frame until it is
// flushed; the UI measures through the renderer's fonts; the clock is the
// benchmark's.
class BenchWorld {
 public:
  BenchWorld();
  ~BenchWorld();

  World& world() { return *world_; }
  FrameRenderer& frame() { return *frame_; }
  SDL_Renderer* renderer() const { return window_.renderer(); }
  // Steps the world a sixtieth of a second (layout and events at its start).
  void Step();
  // Lays out the UI's list and queues the frame's drawing.
  void Submit();
  // SDL draws what was queued.
  void Flush() { SDL_RenderFlush(window_.renderer()); }
  // A PNG of what was drawn, to look at.
  bool SaveScreenshot(const std::string& file) const { return window_.SaveScreenshot(file); }
  ManualClock& clock() { return clock_; }

 private:
  ManualClock clock_;
  Window window_;
  std::unique_ptr<FrameRenderer> frame_;
  std::unique_ptr<World> world_;
};

// Resident memory of the process in kilobytes.
long ResidentKilobytes();

}  // namespace engine::bench
