/*
 * Places the glyphs of styled runs on lines in one pass. Build moves a pen along the line,
 * remembers the last spot after a space, and wraps there when a glyph would pass the width.
 * finishLine then aligns the line, sets its glyphs' y and adds its height.
 */
#include "render/text/TextLayout.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "net/Utf8Decoder.h"

namespace engine {

void TextLayout::Build(const std::vector<TextRun>& runs, FontLibrary& fonts, float wrapWidth, TextAlign align) {
  glyphs_.clear();
  width_ = height_ = 0;
  lines_ = 0;
  std::size_t lineStart = 0;   // first glyph of the current line
  std::size_t breakAfter = 0;  // glyphs up to here may end the line (after its last space)
  float pen = 0, lineHeight = 0, top = 0;
  bool truncated = false;
  auto finishLine = [&](std::size_t end) {
    float lineWidth = 0;
    for (std::size_t i = lineStart; i < end; ++i) {
      const PlacedGlyph& g = glyphs_[i];
      lineWidth = std::max(lineWidth, g.x + static_cast<float>(fonts.Metrics(g.codepoint, g.face, g.size).advance));
    }
    float shift = align == TextAlign::Center ? -lineWidth / 2 : align == TextAlign::Right ? -lineWidth : 0;
    for (std::size_t i = lineStart; i < end; ++i) {
      glyphs_[i].x += shift;
      glyphs_[i].y = top;
    }
    width_ = std::max(width_, lineWidth);
    top += lineHeight;
    ++lines_;
    lineStart = breakAfter = end;
    lineHeight = 0;
  };
  for (const TextRun& run : runs) {
    int size = FontLibrary::ClampSize(run.size);
    float runLine = static_cast<float>(fonts.LineHeight(run.face, size));
    std::string_view text = run.text;
    for (std::size_t at = 0; at < text.size() && !truncated;) {
      char32_t c = utf8::DecodeNext(text, at);
      lineHeight = std::max(lineHeight, runLine);
      if (c == U'\n') {
        finishLine(glyphs_.size());
        pen = 0;
        continue;
      }
      if (glyphs_.size() >= kMaxGlyphs) {
        truncated = true;
        break;
      }
      float advance = static_cast<float>(fonts.Metrics(c, run.face, size).advance);
      // A word with no space before it on its line runs past the width instead of being split, and
      // a space itself never wraps. With advances of 10 and a width of 50, the "e" of "abc defg"
      // wraps: "d" moves from 40 to 0 and "e" lands at 10.
      if (wrapWidth > 0 && pen + advance > wrapWidth && c != U' ' && breakAfter > lineStart) {
        // Carry the unfinished word to a new line.
        float carried = breakAfter < glyphs_.size() ? glyphs_[breakAfter].x : pen;
        std::size_t end = breakAfter;
        finishLine(end);
        lineHeight = runLine;
        for (std::size_t i = end; i < glyphs_.size(); ++i) glyphs_[i].x -= carried;
        pen -= carried;
      }
      glyphs_.push_back({c, run.face, size, run.color, pen, 0});
      pen += advance;
      if (c == U' ') breakAfter = glyphs_.size();
    }
  }
  if (truncated) Log::Warning("render: a text of more than {} glyphs is cut short", kMaxGlyphs);
  // After a last "\n", or without text, the final line is empty and takes the last run's height.
  if (lineHeight == 0 && !runs.empty()) lineHeight = static_cast<float>(fonts.LineHeight(runs.back().face, runs.back().size));
  finishLine(glyphs_.size());
  height_ = top;
}

}  // namespace engine
