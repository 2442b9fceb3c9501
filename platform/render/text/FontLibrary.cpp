#include "render/text/FontLibrary.h"

#include <algorithm>

#include "engine/runtime/Log.h"

namespace engine {
namespace {

const char* FileOf(FontFace face) {
  switch (face) {
    case FontFace::Bold: return "DejaVuSans-Bold.ttf";
    case FontFace::Italic: return "DejaVuSans-Oblique.ttf";
    case FontFace::BoldItalic: return "DejaVuSans-BoldOblique.ttf";
    case FontFace::Normal: break;
  }
  return "DejaVuSans.ttf";
}

}  // namespace

std::filesystem::path FontLibrary::DefaultFolder() { return "/usr/share/fonts/truetype/dejavu"; }

FontLibrary::FontLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {
  ttfStarted_ = TTF_Init() == 0;  // counted: each library quits its own start
  if (!ttfStarted_) Log::Error("render: cannot start the font library: {}", TTF_GetError());
}

FontLibrary::~FontLibrary() {
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (ttfStarted_) TTF_Quit();
}

int FontLibrary::ClampSize(int size) { return std::clamp(size, kMinSize, kMaxSize); }

TTF_Font* FontLibrary::Get(FontFace face, int size) {
  if (!ttfStarted_) return nullptr;
  size = ClampSize(size);
  auto found = fonts_.find({face, size});
  if (found != fonts_.end()) return found->second;
  TTF_Font* font = nullptr;
  if (!missing_[face]) {
    std::string file = (folder_ / FileOf(face)).string();
    font = TTF_OpenFont(file.c_str(), size);
    if (!font) {
      Log::Error("render: cannot open the font \"{}\": {}", file, TTF_GetError());
      missing_[face] = true;
    }
  }
  if (!font && face != FontFace::Normal) font = Get(FontFace::Normal, size);
  fonts_[{face, size}] = font;
  return font;
}

GlyphMetrics FontLibrary::Metrics(char32_t codepoint, FontFace face, int size) {
  size = ClampSize(size);
  std::uint64_t key = std::uint64_t{codepoint} << 16 | std::uint64_t(size) << 2 | static_cast<std::uint64_t>(face);
  auto found = metrics_.find(key);
  if (found != metrics_.end()) return found->second;
  GlyphMetrics metrics{0, size / 2, size / 2};
  int minY = 0, maxY = 0;
  if (TTF_Font* font = Get(face, size);
      font && TTF_GlyphMetrics32(font, codepoint, &metrics.minX, &metrics.maxX, &minY, &maxY, &metrics.advance) != 0)
    metrics = {0, size / 2, size / 2};
  return metrics_.emplace(key, metrics).first->second;
}

int FontLibrary::LineHeight(FontFace face, int size) {
  TTF_Font* font = Get(face, size);
  return font ? TTF_FontLineSkip(font) : ClampSize(size);
}

int FontLibrary::Ascent(FontFace face, int size) {
  TTF_Font* font = Get(face, size);
  return font ? TTF_FontAscent(font) : ClampSize(size) * 4 / 5;
}

}  // namespace engine
