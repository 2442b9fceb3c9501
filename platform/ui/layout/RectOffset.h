#pragma once

namespace engine {
class FieldVisitor;
}

namespace ui {

// Padding inside a layout group, in canvas units.
struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  void Fields(engine::FieldVisitor& visitor);
};

}  // namespace ui
