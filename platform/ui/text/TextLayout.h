#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/FontMetrics.h"
#include "ui/text/RichText.h"
#include "ui/text/TextAnchor.h"

namespace ui {

// A styled text broken into lines and measured: one glyph per code point (a line
// break included, as the last glyph of its line), pen positions from the line's
// start. Lines break at "\n" and, when wrapping, after the last space that lets the
// line fit, or inside a word longer than the width; every line holds at least one
// glyph, so even a width of zero ends. Linear in the length.
class TextLayout {
 public:
  struct Glyph {
    char32_t codePoint = 0;
    float x = 0;
    float advance = 0;
    std::uint32_t run = 0;  // index of its run in the styled text
  };
  struct Line {
    std::uint32_t firstGlyph = 0;
    std::uint32_t glyphCount = 0;
    float width = 0;   // without trailing blanks
    float ascent = 0;
    float height = 0;  // line height times the spacing
    // Placed in a rectangle (Place): left edge and top, from the rectangle's
    // top-left corner, x right and y down.
    float left = 0;
    float top = 0;
  };

  // `wrapWidth` below 0: no wrapping.
  void Build(const StyledText& text, std::string_view font, FontMetrics& metrics, float wrapWidth, float lineSpacing);
  // Aligns the lines in a rectangle, shifted left by `scroll`; with `truncate`,
  // keeps only the lines that fit its height whole.
  void Place(float width, float height, TextAnchor alignment, bool truncate, float scroll = 0);

  const std::vector<Line>& lines() const { return lines_; }
  const std::vector<Glyph>& glyphs() const { return glyphs_; }
  // Lines kept by the last placement.
  std::size_t visibleLines() const { return visibleLines_; }
  float width() const { return width_; }
  float height() const { return height_; }
  // The line holding the caret before code point `index` (the end for the length).
  std::size_t LineOf(std::size_t index) const;

 private:
  void EndLine(const StyledText& text, std::string_view font, FontMetrics& metrics, std::uint32_t end,
               float lineSpacing);

  std::vector<Glyph> glyphs_;
  std::vector<Line> lines_;
  std::size_t visibleLines_ = 0;
  float width_ = 0;
  float height_ = 0;
};

// The face a run of styled text is drawn in.
inline FontFace FaceOf(const TextStyle& style, std::string_view font) {
  return {font, style.size, MakeFontStyle(style.bold, style.italic)};
}

}  // namespace ui
