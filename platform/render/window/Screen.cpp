/*
 * Keeps one drawable size for the whole process, at least 1 each way, so dividing by it is
 * defined.
 */
#include "render/window/Screen.h"

#include <algorithm>

namespace engine {
namespace {
int screenWidth = 1280;
int screenHeight = 720;
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }

void Screen::Resize(int width, int height) {
  screenWidth = std::max(width, 1);
  screenHeight = std::max(height, 1);
}

}  // namespace engine
