/*
 * Turns a label's string into styled runs, lays them out as lines of glyphs, and uses these for
 * drawing, caret positions and hit tests. Refresh comes first on each path to a layout: it
 * compares the fields with key_, parses into styled_ and marks the cached layouts stale. Unwrapped
 * and Wrapped then build only what is stale, and Placed positions the lines in a given size. The
 * two layouts are cached apart because the preferred width needs the unwrapped one even when the
 * label is shown wrapped.
 */
#include "ui/widgets/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/runtime/Log.h"
#include "ui/DrawContext.h"
#include "ui/UiSystem.h"

namespace ui {
namespace {

// These have a place among the layout's glyphs, so caret indices count them, but they give nothing
// to draw.
bool Hidden(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n'; }

}  // namespace

FontMetrics& Text::Metrics() const { return ui().fontMetrics(); }

// Compares the fields directly, so a steady label copies no strings. Alignment, overflow and
// scroll are absent because they are applied on each call to Placed and need no new parse.
bool Text::Matches(const Key& key) const {
  return key.text == text && key.font == font && key.fontSize == fontSize && key.fontStyle == fontStyle &&
         key.lineSpacing == lineSpacing && key.rich == supportRichText;
}

bool Text::Refresh() {
  std::uint32_t version = ui().fontMetricsVersion();
  bool remeasure = version != fontsVersion_;
  // New metrics make both layouts stale but leave the parsed runs valid, so the early return below
  // can skip parsing and still report a change.
  if (remeasure) {
    fontsVersion_ = version;
    unwrappedValid_ = wrappedValid_ = false;
  }
  if (parsed_ && Matches(key_)) return remeasure;
  key_ = {text, font, fontSize, fontStyle, lineSpacing, supportRichText};
  parsed_ = true;
  unwrappedValid_ = wrappedValid_ = false;
  TextStyle base;
  base.size = std::clamp(fontSize, 1, RichText::kMaxSize);
  base.bold = IsBold(fontStyle);
  base.italic = IsItalic(fontStyle);
  // The negated test catches zero, negative, infinite and NaN spacing alike. The field itself is
  // left as it is; the layouts put 1 in its place.
  bool badSpacing = !(std::isfinite(lineSpacing) && lineSpacing > 0);
  if (badSize_.First(base.size != fontSize || badSpacing))
    engine::Log::Warning("the label \"{}\" has a font size of {} and a line spacing of {}; they count as {} and 1 at most",
                         name(), fontSize, lineSpacing, base.size);
  RichText::Parse(text, base, supportRichText, styled_);
  if (tooDeep_.First(styled_.tooDeep))
    engine::Log::Warning("the label \"{}\" nests more than {} tags; the deeper ones are shown as written", name(),
                         RichText::kMaxDepth);
  std::size_t length = styled_.characters.size();
  if (tooLong_.First(length > kMaxCharacters))
    engine::Log::Warning("the label \"{}\" holds {} characters; the first {} are shown", name(), length,
                         kMaxCharacters);
  // The runs must end where the characters do. With runs ending at 10000, 16000 and 20000, the
  // third is the first to reach 16384, so it is shortened to that and later ones are dropped. This
  // relies on the runs covering all characters; otherwise there would be no run to shorten.
  if (length > kMaxCharacters) {
    styled_.characters.resize(kMaxCharacters);
    auto kept = std::find_if(styled_.runs.begin(), styled_.runs.end(),
                             [](const StyledText::Run& run) { return run.end >= kMaxCharacters; });
    kept->end = kMaxCharacters;
    styled_.runs.erase(kept + 1, styled_.runs.end());
  }
  return true;
}

TextLayout& Text::Unwrapped() {
  Refresh();
  if (!unwrappedValid_) {
    // The width of -1 asks for no wrapping. Wrapped raises negative widths to 0, so a collapsed
    // rectangle is not taken for this case.
    unwrapped_.Build(styled_, font, Metrics(), -1, std::isfinite(lineSpacing) && lineSpacing > 0 ? lineSpacing : 1);
    unwrappedValid_ = true;
  }
  return unwrapped_;
}

TextLayout& Text::Wrapped(float width) {
  Refresh();
  // Only the last width is cached, so asking for two widths in turn builds the layout each time.
  if (!wrappedValid_ || width != wrappedWidth_) {
    wrapped_.Build(styled_, font, Metrics(), std::max(width, 0.0f),
                   std::isfinite(lineSpacing) && lineSpacing > 0 ? lineSpacing : 1);
    wrappedWidth_ = width;
    wrappedValid_ = true;
  }
  return wrapped_;
}

TextLayout& Text::Current(float width) {
  return horizontalOverflow == HorizontalWrapMode::Wrap ? Wrapped(width) : Unwrapped();
}

float Text::preferredWidth() { return Unwrapped().width(); }

float Text::preferredHeight() {
  RectTransform* rect = rectTransform();
  // When wrapping, the height follows from the rectangle's present width, so the width has to be
  // settled before this is asked.
  return Current(rect ? rect->size().x : 0).height();
}

float Text::PreferredSize(Axis axis) { return axis == Axis::Horizontal ? preferredWidth() : preferredHeight(); }

TextLayout& Text::Placed(engine::Vector2 size) {
  TextLayout& layout = Current(size.x);
  // Runs on every call, even on a cached layout, so a new alignment or scroll shows without a
  // rebuild. The positions live in the shared layout, and a later call with another size moves the
  // lines that an earlier reference sees.
  layout.Place(size.x, size.y, alignment, verticalOverflow == VerticalWrapMode::Truncate, horizontalScroll);
  return layout;
}

const TextLayout& Text::PlacedLayout() {
  RectTransform* rect = rectTransform();
  return Placed(rect ? rect->size() : engine::Vector2{});
}

float Text::BaseLineHeight() {
  // Clamps the size as Refresh does, so the caret of an empty label matches the text that will be
  // typed.
  FontFace face{font, std::clamp(fontSize, 1, RichText::kMaxSize), fontStyle};
  return Metrics().LineHeight(face) * (std::isfinite(lineSpacing) && lineSpacing > 0 ? lineSpacing : 1);
}

Text::Caret Text::CaretAt(std::size_t index) {
  const TextLayout& layout = PlacedLayout();
  engine::Rect local = rectTransform() ? rectTransform()->rect() : engine::Rect{};
  // With no line to stand on, the caret goes where a single line would be aligned: in a height of
  // 100 with a line of 20 and AnchorDown at 0.5, its top is 40 below the upper edge.
  if (layout.visibleLines() == 0) {
    float height = BaseLineHeight();
    float top = local.yMax() - (local.height - height) * AnchorDown(alignment);
    return {local.x + local.width * AnchorAcross(alignment), top, top - height};
  }
  const auto& glyphs = layout.glyphs();
  // An index on a line that was cut off is held to the last visible line.
  const auto& line = layout.lines()[std::min(layout.LineOf(index), layout.visibleLines() - 1)];
  float x = 0;
  std::size_t end = line.firstGlyph + line.glyphCount;
  if (index >= line.firstGlyph && index < end) {
    x = glyphs[index].x;
  } else if (line.glyphCount > 0) {
    const auto& last = glyphs[end - 1];
    // Past the end of the line the caret follows the last glyph, but it stays before a line break,
    // whose advance is not counted.
    x = last.codePoint == U'\n' ? last.x : last.x + last.advance;
  }
  // Line tops are measured downward from the upper edge while local y grows upward, hence the
  // subtraction.
  float top = local.yMax() - line.top;
  return {local.x + line.left + x, top, top - line.height};
}

std::size_t Text::IndexAt(engine::Vector2 point) {
  const TextLayout& layout = PlacedLayout();
  if (layout.visibleLines() == 0) return 0;
  engine::Rect local = rectTransform() ? rectTransform()->rect() : engine::Rect{};
  float down = local.yMax() - point.y;
  std::size_t lineIndex = 0;
  // A point above the text stays on the first line, and one below it ends on the last visible
  // line.
  while (lineIndex + 1 < layout.visibleLines() && down >= layout.lines()[lineIndex].top + layout.lines()[lineIndex].height)
    ++lineIndex;
  const auto& line = layout.lines()[lineIndex];
  const auto& glyphs = layout.glyphs();
  std::size_t end = line.firstGlyph + line.glyphCount;
  for (std::size_t i = line.firstGlyph; i < end; ++i) {
    // Stops before the break, because the index after it belongs to the next line.
    if (glyphs[i].codePoint == U'\n') return i;
    // The middle of a glyph divides its two sides: one at 10 with an advance of 8 gives its own
    // index left of 14 and a later one from there on.
    if (point.x < local.x + line.left + glyphs[i].x + glyphs[i].advance / 2) return i;
  }
  return end;
}

void Text::Populate(DrawContext& context, const engine::Rect& local) {
  TextLayout& layout = Placed({local.width, local.height});
  const engine::Color labelColor = drawnColor();
  const engine::Color tinted = tint();
  const float scale = context.toLayer.VerticalScale();
  const auto& glyphs = layout.glyphs();
  // The largest index serves as no run at all, so the first drawn glyph sets the face and colour.
  std::uint32_t lastRun = ~0u;
  engine::Color32 glyphColor;
  FontFace face;
  for (std::size_t l = 0; l < layout.visibleLines(); ++l) {
    const auto& line = layout.lines()[l];
    float baseline = local.yMax() - line.top - line.ascent;
    for (std::uint32_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
      const TextLayout::Glyph& glyph = glyphs[i];
      if (Hidden(glyph.codePoint)) continue;
      // Face and colour are worked out once per stretch of glyphs from the same run.
      if (glyph.run != lastRun) {
        lastRun = glyph.run;
        const TextStyle& style = styled_.runs[glyph.run].style;
        face = FaceOf(style, font);
        engine::Color tag = engine::Color::FromColor32(style.color);
        // A colour tag keeps the label's fading: its alpha times the label's.
        glyphColor = context.Color(style.colored ? engine::Color{tag.r * tinted.r, tag.g * tinted.g, tag.b * tinted.b,
                                                                 tag.a * tinted.a * color.a}
                                                 : labelColor);
      }
      engine::Vector2 origin = context.toLayer.Apply({local.x + line.left + glyph.x, baseline});
      context.list.AddGlyph(face, scale, glyphColor, context.clip, {glyph.codePoint, origin});
    }
  }
}

void Text::DetectChanges() {
  // New text or metrics can change the preferred size, so the layout around the label has to be
  // worked out again.
  if (Refresh())
    if (RectTransform* rect = rectTransform()) ui().MarkLayoutForRebuild(*rect);
}

void Text::Fields(engine::FieldVisitor& visitor) {
  Graphic::Fields(visitor);
  visitor.Field("text", text);
  visitor.Field("font", font);
  visitor.Field("fontSize", fontSize);
  visitor.Field("fontStyle", fontStyle);
  visitor.Field("lineSpacing", lineSpacing);
  visitor.Field("supportRichText", supportRichText);
  visitor.Field("alignment", alignment);
  visitor.Field("horizontalOverflow", horizontalOverflow);
  visitor.Field("verticalOverflow", verticalOverflow);
}

}  // namespace ui
