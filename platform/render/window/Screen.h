#pragma once

namespace engine {

// The surface the game draws on: the window's drawable area in pixels. The
// window keeps it current; headless runs keep the default size.
class Screen {
 public:
  static int width();
  static int height();
  // Sizes below one pixel are taken as one.
  static void Resize(int width, int height);
};

}  // namespace engine
