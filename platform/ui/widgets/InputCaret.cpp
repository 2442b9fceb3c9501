/*
 * Draws either the selection, as one quad per visible line, or the blinking caret, and nothing
 * while the field has no focus. Positions come from the label's own layout, so they follow its
 * glyphs and are then shifted by the difference between the two rectangles.
 */
#include "ui/widgets/InputCaret.h"

#include <algorithm>

#include "ui/DrawContext.h"
#include "ui/widgets/InputField.h"
#include "ui/widgets/Text.h"

namespace ui {
namespace {

// The caret's x on a line, from the line's start.
float XOn(const TextLayout& layout, const TextLayout::Line& line, std::size_t index) {
  // An index before the line counts as its first glyph, and one past it gives the line's end.
  std::size_t end = line.firstGlyph + line.glyphCount;
  if (index < end) return layout.glyphs()[std::max<std::size_t>(index, line.firstGlyph)].x;
  if (line.glyphCount == 0) return 0;
  const TextLayout::Glyph& last = layout.glyphs()[end - 1];
  // A line break takes no width here: the end of its line is where the break itself stands.
  return last.codePoint == U'\n' ? last.x : last.x + last.advance;
}

}  // namespace

void InputCaret::Populate(DrawContext& context, const engine::Rect& local) {
  InputField* owner = field.get();
  Text* text = owner ? owner->textComponent.get() : nullptr;
  RectTransform* textRect = text ? text->rectTransform() : nullptr;
  if (!owner || !owner->isFocused() || !textRect) return;
  // The caret's rectangle is the label's; only the origins may differ.
  engine::Rect label = textRect->rect();
  float dx = local.x - label.x, dy = local.y - label.y;
  // The caret may lie on either side of the anchor, so the two are put in order first.
  std::size_t a = std::min(owner->caretPosition(), owner->selectionAnchorPosition());
  std::size_t b = std::max(owner->caretPosition(), owner->selectionAnchorPosition());
  DrawTexture white;
  if (a != b) {
    const TextLayout& layout = text->PlacedLayout();
    // With no visible lines, subtracting 1 would wrap the unsigned count; 0 is used and the loop
    // condition then draws nothing.
    std::size_t last = std::min(layout.LineOf(b), layout.visibleLines() == 0 ? 0 : layout.visibleLines() - 1);
    for (std::size_t l = layout.LineOf(a); l <= last && l < layout.visibleLines(); ++l) {
      const TextLayout::Line& line = layout.lines()[l];
      // Both ends are limited to this line, so a line in the middle of a selection is covered from
      // its start to its end.
      float from = XOn(layout, line, std::max<std::size_t>(a, line.firstGlyph));
      float to = XOn(layout, line, std::min<std::size_t>(b, line.firstGlyph + line.glyphCount));
      // Line tops are measured downwards from the label's top edge.
      float top = label.yMax() - line.top;
      context.Quad(white, {label.x + line.left + from + dx, top - line.height + dy, to - from, line.height}, {},
                   context.Color(owner->selectionColor));
    }
    return;
  }
  if (!owner->CaretShown(context.time)) return;
  Text::Caret caret = text->CaretAt(owner->caretPosition());
  context.Quad(white, {caret.x + dx, caret.bottom + dy, owner->caretWidth, caret.top - caret.bottom}, {},
               context.Color(owner->caretColor));
}

}  // namespace ui
