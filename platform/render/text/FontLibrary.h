#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/FontMetrics.h"

namespace engine {

struct GlyphMetrics {
  int minX = 0;
  int maxX = 0;
  int advance = 0;
};

// The fonts text is drawn with, opened at the pixel sizes asked for, and the
// measures of their glyphs, each asked of the font once; the UI measures its
// labels through it. The default font is DejaVu Sans in its four faces; a font
// named by a label is a file of the resources folder, made bold or italic by the
// font library when asked. A font that cannot be opened is logged once and
// stood in for by the default; without any font, glyphs measure half the size
// wide and nothing is drawn.
class FontLibrary final : public ui::FontMetrics {
 public:
  static constexpr int kMinSize = 2;
  static constexpr int kMaxSize = 256;
  static constexpr int kDefaultFont = 0;
  // The folder of DejaVu as fonts-dejavu-core installs it.
  static std::filesystem::path DefaultFolder();

  explicit FontLibrary(std::filesystem::path folder = DefaultFolder());
  ~FontLibrary() override;
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // A small number for the font's name, the same each time it is asked.
  int FontId(std::string_view font);
  // The font at the size (clamped to kMinSize..kMaxSize), or none.
  TTF_Font* Get(int font, ui::FontStyle style, int size);
  GlyphMetrics Metrics(int font, ui::FontStyle style, int size, char32_t codePoint);
  static int ClampSize(int size);
  static std::uint64_t GlyphKey(int font, ui::FontStyle style, int size, char32_t codePoint);

  float LineHeight(const ui::FontFace& face) override;
  float Ascent(const ui::FontFace& face) override;
  float Advance(const ui::FontFace& face, char32_t codePoint) override;
  float Kerning(const ui::FontFace& face, char32_t left, char32_t right) override;

 private:
  TTF_Font* Open(int font, ui::FontStyle style, int size);

  std::filesystem::path folder_;
  bool ttfStarted_ = false;
  std::vector<std::string> names_{""};
  std::unordered_map<std::string, int> ids_{{"", kDefaultFont}};
  std::vector<bool> unusable_{false, false, false, false};  // by font, then by default face
  std::map<std::uint64_t, TTF_Font*> fonts_;
  std::unordered_map<std::uint64_t, GlyphMetrics> metrics_;
};

}  // namespace engine
