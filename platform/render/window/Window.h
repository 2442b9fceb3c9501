#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

namespace engine {

struct WindowSettings {
  std::string title = "Korvanth";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
};

// The program's window with its SDL renderer: accelerated when the machine has
// one, else SDL's software renderer. Without a display (no SDL_VIDEODRIVER, no
// DISPLAY, no WAYLAND_DISPLAY) it opens on SDL's offscreen driver, so that a
// client runs and takes screenshots anywhere; the log says which it took.
class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False, with the reason logged, when no window can be opened.
  bool Open(const WindowSettings& settings);
  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  bool software() const { return software_; }
  bool offscreen() const { return offscreen_; }
  const std::string& driver() const { return driver_; }

  // Writes what the renderer holds now (before it is presented) as a PNG.
  bool SaveScreenshot(const std::filesystem::path& file) const;
  void Present();

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool videoStarted_ = false;
  bool software_ = false;
  bool offscreen_ = false;
  std::string driver_;
};

}  // namespace engine
