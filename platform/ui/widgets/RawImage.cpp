/*
 * Draws a named texture as one tinted quad and exposes its fields.
 */
#include "ui/widgets/RawImage.h"

#include "engine/assets/Fields.h"
#include "ui/DrawContext.h"

namespace ui {

void RawImage::Populate(DrawContext& context, const engine::Rect& local) {
  context.Quad({nullptr, texture}, local, {uvRect.x, uvRect.y, uvRect.xMax(), uvRect.yMax()},
               context.Color(drawnColor()));
}

void RawImage::Fields(engine::FieldVisitor& visitor) {
  Graphic::Fields(visitor);
  visitor.Field("texture", texture);
  // The visitor gets copies as two vectors, so they are written back afterwards to keep whatever
  // it changed.
  engine::Vector2 position{uvRect.x, uvRect.y}, size{uvRect.width, uvRect.height};
  visitor.Field("uvPosition", position);
  visitor.Field("uvSize", size);
  uvRect = {position.x, position.y, size.x, size.y};
}

}  // namespace ui
