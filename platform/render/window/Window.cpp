/*
 * Brings up SDL video, a window and a renderer in that order, falling back to offscreen and
 * software drawing where it can. Open records what it really got in driver_, offscreen_ and
 * software_, and passes the drawable size to Screen. What a failed Open leaves behind is released
 * by the destructor.
 */
#include "render/window/Window.h"

#include <SDL_image.h>

#include <cstdlib>

#include "engine/runtime/Log.h"
#include "render/textures/TextureCache.h"
#include "render/window/Screen.h"

namespace engine {
namespace {

// An explicit SDL_VIDEODRIVER counts as a display, so a chosen driver is not replaced by the
// offscreen one. Variables that are set but empty do not count.
bool HasDisplay() {
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

// Goes in the reverse order of Open: the renderer belongs to the window, and both need the video
// subsystem. Each step is guarded because Open may have stopped halfway.
Window::~Window() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) {
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

bool Window::Open(const WindowSettings& settings) {
  auto offscreen = [](const char* why) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    Log::Info("window: {}; drawing offscreen with the software renderer", why);
  };
  if (!HasDisplay()) offscreen("no display");
  // SDL reads this hint when a renderer is made, so it must be set before that.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    Log::Warning("window: cannot start SDL's video: {}", SDL_GetError());
    if (chosen && *chosen) return false;  // the driver asked for is the one to use
    offscreen("the display cannot be reached");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Error("window: cannot start SDL's video: {}", SDL_GetError());
      return false;
    }
  }
  // Set as soon as video runs, so that the destructor shuts it down even if a later step fails.
  videoStarted_ = true;
  IMG_Init(IMG_INIT_PNG);
  driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // Judged by the driver SDL reports, not by the hint, since SDL may settle on another driver than
  // expected.
  offscreen_ = driver_ == "offscreen";
  if (offscreen_ && HasDisplay() && !std::getenv("SDL_VIDEODRIVER"))
    Log::Warning("window: the display cannot be reached; drawing offscreen with the software renderer");
  Uint32 flags = SDL_WINDOW_RESIZABLE | (settings.fullscreen ? Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP} : 0u);
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                             settings.height, flags);
  if (!window_) {
    Log::Error("window: cannot open a {}x{} window: {}", settings.width, settings.height, SDL_GetError());
    return false;
  }
  // Offscreen skips the accelerated try; renderer_ is then still null and the software branch
  // below takes over, as it does when acceleration fails.
  if (!offscreen_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      Log::Error("window: cannot make a renderer: {}", SDL_GetError());
      return false;
    }
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  int width = settings.width, height = settings.height;
  // The settings are only a request: a fullscreen window takes the desktop's size, so the renderer
  // is asked for the real one.
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  Screen::Resize(width, height);
  Log::Info("window: {}x{} on the {} video driver, {} renderer \"{}\"", width, height, driver_,
            software_ ? "software" : "accelerated", info.name ? info.name : "?");
  return true;
}

bool Window::SaveScreenshot(const std::filesystem::path& file) const {
  int width = 0, height = 0;
  if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
  SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  // The surface and the read use the same pixel format, so the bytes need no conversion. The tests
  // run in order: no surface means no read, and a failed read writes no file.
  if (!shot || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0 ||
      IMG_SavePNG(shot.get(), file.string().c_str()) != 0) {
    Log::Error("window: cannot write the screenshot \"{}\": {}", file.string(), SDL_GetError());
    return false;
  }
  Log::Info("window: wrote the screenshot \"{}\" ({}x{})", file.string(), width, height);
  return true;
}

void Window::Present() { SDL_RenderPresent(renderer_); }

}  // namespace engine
