#pragma once

#include <memory>

#include "app/CommandLine.h"
#include "audio/AudioMixer.h"
#include "render/input/EventPump.h"
#include "render/scene/FrameRenderer.h"
#include "render/window/SdlClipboard.h"
#include "render/window/Window.h"

namespace engine {
class World;
}

namespace kv {

// The window of the client and host runs: it feeds the world's input and its
// UI from the window's events, draws the world's cameras and canvases after each
// step and plays its sounds; the client run puts the screens in the world. The
// UI measures with its fonts: it must outlive the world.
class WindowRun {
 public:
  explicit WindowRun(const CommandLine& line);

  // Opens the window and the sound.
  // False, with the reason logged, when no window can be opened.
  bool Open(engine::World& world);
  // Before the world's step. False once the window has been closed.
  bool BeginFrame(engine::World& world);
  // After the step: draws and plays; on the last frame writes the screenshot.
  // False when the screenshot cannot be written.
  bool EndFrame(engine::World& world, bool last);

 private:
  const CommandLine& line_;
  engine::Window window_;
  std::unique_ptr<engine::FrameRenderer> frame_;
  engine::AudioMixer mixer_;
  engine::EventPump events_;
  engine::SdlClipboard clipboard_;
};

}  // namespace kv
