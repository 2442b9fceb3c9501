#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

namespace engine {

enum class FontFace : std::uint8_t { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

struct GlyphMetrics {
  int minX = 0;
  int maxX = 0;
  int advance = 0;
};

// The text faces (DejaVu Sans by default) opened at the pixel sizes asked for,
// with the measures of their glyphs, each asked of the font once. A face whose
// file is missing is logged once and stood in for by the normal face; without
// any font, glyphs measure as half the size wide and nothing is drawn.
class FontLibrary {
 public:
  static constexpr int kMinSize = 2;
  static constexpr int kMaxSize = 256;
  // The folder of DejaVu as fonts-dejavu-core installs it.
  static std::filesystem::path DefaultFolder();

  explicit FontLibrary(std::filesystem::path folder = DefaultFolder());
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The face at the size (clamped to kMinSize..kMaxSize), or none.
  TTF_Font* Get(FontFace face, int size);
  GlyphMetrics Metrics(char32_t codepoint, FontFace face, int size);
  int LineHeight(FontFace face, int size);
  int Ascent(FontFace face, int size);
  static int ClampSize(int size);

 private:
  std::filesystem::path folder_;
  bool ttfStarted_ = false;
  std::map<std::pair<FontFace, int>, TTF_Font*> fonts_;
  std::map<FontFace, bool> missing_;
  std::unordered_map<std::uint64_t, GlyphMetrics> metrics_;
};

}  // namespace engine
