#pragma once

namespace ui {

class RectTransform;

// One layout pass over a rectangle and the children its layout groups place (and
// theirs): the layout inputs across (children before parents), the rectangles
// across (parents before children), then the same down.
class LayoutRebuilder {
 public:
  static void Rebuild(RectTransform& root);
  // What a window calls to fit its content in the same frame.
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
};

}  // namespace ui
