/*
 * Connects one window to a world, frame by frame. Open must succeed before the other calls, since
 * EndFrame draws with the renderer made there. BeginFrame hands events, screen size and typed text
 * to the world ahead of its step, and EndFrame draws and plays the result.
 */
#include "app/WindowRun.h"

#include "audio/AudioListener.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Preferences.h"
#include "engine/scene/World.h"
#include "render/window/Screen.h"
#include "ui/UiSystem.h"
#include "ui/events/EventSystem.h"

namespace kv {

WindowRun::WindowRun(const CommandLine& line) : line_(line) {}

bool WindowRun::Open(engine::World& world) {
  if (!window_.Open({"Korvanth", line_.windowWidth, line_.windowHeight, line_.fullscreen})) return false;
  frame_ = std::make_unique<engine::FrameRenderer>(window_.renderer());
  auto& interface = world.Get<ui::UiSystem>();
  interface.fontMetrics(frame_->fontMetrics());
  interface.spriteMetrics(&frame_->spriteMetrics());
  // With nothing stored, the default of 1 leaves the sound on.
  interface.clipboard(clipboard_);
  // The stored "Sound" setting holds from the first frame: 0 pauses every sound.
  engine::AudioListener::pause(world.preferences().GetInt("Sound", 1) == 0);
  mixer_.Open();
  return true;
}

bool WindowRun::BeginFrame(engine::World& world) {
  // The closing frame's input is still delivered below; the result is only returned.
  bool open = events_.Pump(world.input());
  world.Get<ui::UiSystem>().screenSize({static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())});
  auto& events = world.Get<ui::EventSystem>();
  events.AddTextInput(events_.typed());
  for (engine::KeyCode key : events_.keyPresses()) events.AddKeyPress(key);
  return open;
}

bool WindowRun::EndFrame(engine::World& world, bool last) {
  engine::World::Scope scope(world);
  frame_->Draw(world, &world.Get<ui::UiSystem>().BuildDrawList());
  mixer_.Update(world);
  bool written = true;
  // Saved before Present, while the frame just drawn is still the current target.
  if (last && !line_.screenshot.empty()) written = window_.SaveScreenshot(line_.screenshot);
  window_.Present();
  return written;
}

}  // namespace kv
