#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "render/text/FontLibrary.h"

namespace engine {

// A piece of text in one face, size and colour.
struct TextRun {
  std::string text;  // UTF-8; "\n" breaks the line
  FontFace face = FontFace::Normal;
  int size = 16;  // pixels
  Color32 color{255, 255, 255, 255};
};

enum class TextAlign : std::uint8_t { Left, Center, Right };

struct PlacedGlyph {
  char32_t codepoint;
  FontFace face;
  int size;
  Color32 color;
  float x;  // from the layout's left edge
  float y;  // the top of its line, from the layout's top
};

// Text set into lines once, from runs of styled text: wrapped at spaces to a
// width (0: only at "\n"), each line aligned. Drawing reads the glyphs as placed.
class TextLayout {
 public:
  // Past this many glyphs the rest is left out (logged): a label is not a book.
  static constexpr std::size_t kMaxGlyphs = 16384;

  void Build(const std::vector<TextRun>& runs, FontLibrary& fonts, float wrapWidth = 0,
             TextAlign align = TextAlign::Left);

  const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }
  float width() const { return width_; }
  float height() const { return height_; }
  int lineCount() const { return lines_; }

 private:
  std::vector<PlacedGlyph> glyphs_;
  float width_ = 0;
  float height_ = 0;
  int lines_ = 0;
};

}  // namespace engine
