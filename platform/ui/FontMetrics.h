#pragma once

#include <cstdint>
#include <string_view>

namespace ui {

enum class FontStyle : std::uint8_t { Normal, Bold, Italic, BoldAndItalic };

inline bool IsBold(FontStyle style) { return style == FontStyle::Bold || style == FontStyle::BoldAndItalic; }
inline bool IsItalic(FontStyle style) { return style == FontStyle::Italic || style == FontStyle::BoldAndItalic; }
inline FontStyle MakeFontStyle(bool bold, bool italic) {
  return bold ? (italic ? FontStyle::BoldAndItalic : FontStyle::Bold) : (italic ? FontStyle::Italic : FontStyle::Normal);
}

// One font at one size and style. `font` is the file as a text label names it,
// relative to the resources folder; empty means the default font (DejaVu Sans).
// `size` is in canvas units (pixels at scale 1). The text viewed by `font` lives
// in the label that asked and is not kept by the metrics.
struct FontFace {
  std::string_view font;
  int size = 14;
  FontStyle style = FontStyle::Normal;

  friend bool operator==(const FontFace&, const FontFace&) = default;
};

// How the UI measures text; the window's text back-end implements it on its fonts,
// headless runs use MonospaceFontMetrics. The UI asks only when a text, its style or
// its width changed, never per frame. Every answer is in canvas units at
// `face.size`; a code point the font lacks measures as the font's missing glyph.
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  // Distance from one baseline to the next.
  virtual float LineHeight(const FontFace& face) = 0;
  // Distance from the top of a line down to its baseline.
  virtual float Ascent(const FontFace& face) = 0;
  // How far the pen moves after drawing the code point.
  virtual float Advance(const FontFace& face, char32_t codePoint) = 0;
  // Added to the pen between the two code points (usually zero or negative).
  virtual float Kerning(const FontFace& face, char32_t left, char32_t right) = 0;
};

}  // namespace ui
