#pragma once

#include <string>

#include "ui/widgets/Graphic.h"

namespace ui {

// A texture drawn by the renderer itself (a camera's render target, by name),
// stretched over the rectangle; `uvRect` picks the part shown (x, y from the
// bottom-left, width, height, as fractions).
class RawImage : public Graphic {
 public:
  std::string texture;
  engine::Rect uvRect{0, 0, 1, 1};

  void Populate(DrawContext& context, const engine::Rect& local) override;
  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace ui
