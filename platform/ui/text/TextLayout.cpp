/*
 * Turns styled text into glyphs and lines, then aligns the lines in a rectangle. Build walks the
 * characters once and calls EndLine whenever a line closes; each line starts where the previous
 * one ended, so together they cover all glyphs. Place comes after Build and changes only line
 * positions and the visible count, so it can be repeated for another rectangle without measuring
 * again.
 */
#include "ui/text/TextLayout.h"

#include <algorithm>

namespace ui {
namespace {

// Room for rounding, so that a text measured at its own width does not wrap.
constexpr float kFitTolerance = 0.001f;

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }

}  // namespace

void TextLayout::Build(const StyledText& text, std::string_view font, FontMetrics& metrics, float wrapWidth,
                       float lineSpacing) {
  glyphs_.clear();
  lines_.clear();
  width_ = 0;
  height_ = 0;
  const std::u32string& chars = text.characters;
  const auto count = static_cast<std::uint32_t>(chars.size());
  if (count == 0) return;
  glyphs_.resize(count);
  const bool wrap = wrapWidth >= 0;
  const float limit = wrapWidth + kFitTolerance;
  std::uint32_t run = 0;
  // Text that is not empty must come with runs covering every character: neither this access nor
  // the advance through the runs below checks bounds.
  FontFace face = FaceOf(text.runs[0].style, font);
  std::uint32_t lineStart = 0;
  std::uint32_t breakAt = 0;  // first glyph after the line's last blank; lineStart for none
  float x = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    while (i >= text.runs[run].end) face = FaceOf(text.runs[++run].style, font);
    const char32_t c = chars[i];
    Glyph& glyph = glyphs_[i];
    glyph.codePoint = c;
    glyph.run = run;
    if (c == U'\n') {
      glyph.x = x;
      glyph.advance = 0;
      EndLine(text, font, metrics, i + 1, lineSpacing);
      lineStart = breakAt = i + 1;
      x = 0;
      continue;
    }
    const float advance = metrics.Advance(face, c);
    // Kerning applies only between neighbours on the same line and in the same run.
    auto kerning = [&] { return i > lineStart && glyphs_[i - 1].run == run ? metrics.Kerning(face, chars[i - 1], c) : 0.0f; };
    float kern = kerning();
    // Blanks never start a wrap, so they may hang past the limit; the lineStart test guarantees
    // each line a glyph.
    if (wrap && !IsBlank(c) && i > lineStart && x + kern + advance > limit) {
      if (breakAt > lineStart) {
        // The word after the last blank moves to the next line.
        EndLine(text, font, metrics, breakAt, lineSpacing);
        // Moves the pen back to the new line's start. With advance 8 and width 40, "abc def"
        // overflows at 'e': 'd' shifts from 32 to 0 and 'e' lands at 8.
        const float shift = breakAt < i ? glyphs_[breakAt].x : x;
        for (std::uint32_t j = breakAt; j < i; ++j) glyphs_[j].x -= shift;
        x -= shift;
        lineStart = breakAt;
        // The current glyph may now be first on its line, where it has no kerning.
        kern = kerning();
      }
      // Still too wide even without the earlier words, so the word itself is split here.
      if (i > lineStart && x + kern + advance > limit) {
        EndLine(text, font, metrics, i, lineSpacing);
        lineStart = i;
        x = 0;
        kern = 0;
      }
      breakAt = lineStart;
    }
    x += kern;
    glyph.x = x;
    glyph.advance = advance;
    x += advance;
    if (IsBlank(c)) breakAt = i + 1;
  }
  // A text ending in a line break gets a further line with no glyphs: "a\n" makes two lines.
  if (lineStart < count || chars.back() == U'\n') EndLine(text, font, metrics, count, lineSpacing);
}

void TextLayout::EndLine(const StyledText& text, std::string_view font, FontMetrics& metrics, std::uint32_t end,
                         float lineSpacing) {
  const std::uint32_t begin = lines_.empty() ? 0 : lines_.back().firstGlyph + lines_.back().glyphCount;
  Line line;
  line.firstGlyph = begin;
  line.glyphCount = end - begin;
  std::uint32_t lastRun = ~0u;
  auto measure = [&](std::uint32_t run) {
    if (run == lastRun) return;
    lastRun = run;
    FontFace face = FaceOf(text.runs[run].style, font);
    line.ascent = std::max(line.ascent, metrics.Ascent(face));
    line.height = std::max(line.height, metrics.LineHeight(face) * lineSpacing);
  };
  for (std::uint32_t j = begin; j < end; ++j) {
    const Glyph& glyph = glyphs_[j];
    if (glyph.codePoint != U'\n') measure(glyph.run);
    // Blanks do not extend the width, so trailing ones do not shift centred or right-aligned text.
    if (!IsBlank(glyph.codePoint) && glyph.codePoint != U'\n') line.width = glyph.x + glyph.advance;
  }
  // A line of nothing but its break is as tall as the text around it.
  if (lastRun == ~0u) measure(begin < glyphs_.size() ? glyphs_[begin].run : glyphs_.back().run);
  width_ = std::max(width_, line.width);
  height_ += line.height;
  lines_.push_back(line);
}

void TextLayout::Place(float width, float height, TextAnchor alignment, bool truncate, float scroll) {
  visibleLines_ = lines_.size();
  float block = height_;
  if (truncate) {
    block = 0;
    visibleLines_ = 0;
    while (visibleLines_ < lines_.size() && block + lines_[visibleLines_].height <= height + kFitTolerance)
      block += lines_[visibleLines_++].height;
  }
  // Without truncation the block can be taller than the rectangle, and the top goes negative:
  // height 20, block 40, middle gives -10.
  float top = (height - block) * AnchorDown(alignment);
  for (std::size_t i = 0; i < visibleLines_; ++i) {
    Line& line = lines_[i];
    line.top = top;
    line.left = (width - line.width) * AnchorAcross(alignment) - scroll;
    top += line.height;
  }
}

std::size_t TextLayout::LineOf(std::size_t index) const {
  if (lines_.empty()) return 0;
  auto after = std::upper_bound(lines_.begin(), lines_.end(), index,
                                [](std::size_t i, const Line& line) { return i < line.firstGlyph; });
  // The first line starts at glyph 0, so the search never returns begin() and the subtraction
  // cannot underflow.
  return static_cast<std::size_t>(after - lines_.begin()) - 1;
}

}  // namespace ui
