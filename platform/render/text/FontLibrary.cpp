#include "render/text/FontLibrary.h"

#include <algorithm>
#include <set>

#include "engine/assets/Resources.h"
#include "engine/runtime/Log.h"

namespace engine {
namespace {

const char* DefaultFile(ui::FontStyle style) {
  switch (style) {
    case ui::FontStyle::Bold: return "DejaVuSans-Bold.ttf";
    case ui::FontStyle::Italic: return "DejaVuSans-Oblique.ttf";
    case ui::FontStyle::BoldAndItalic: return "DejaVuSans-BoldOblique.ttf";
    case ui::FontStyle::Normal: break;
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
  std::set<TTF_Font*> open;  // a stand-in serves several keys
  for (auto& [key, font] : fonts_)
    if (font) open.insert(font);
  // Fonts must be closed before TTF_Quit shuts the library down.
  for (TTF_Font* font : open) TTF_CloseFont(font);
  if (ttfStarted_) TTF_Quit();
}

int FontLibrary::ClampSize(int size) { return std::clamp(size, kMinSize, kMaxSize); }

// Packs the four parts into separate bits: code point from bit 32, font from bit 12, size from bit
// 2, style below. The largest size, 256, reaches bit 10 and so stays clear of the font. Font 1 at
// size 16 for 'A' (65) gives 65 << 32 | 4096 | 64 | style.
std::uint64_t FontLibrary::GlyphKey(int font, ui::FontStyle style, int size, char32_t codePoint) {
  return std::uint64_t{codePoint} << 32 | std::uint64_t(font) << 12 | std::uint64_t(ClampSize(size)) << 2 |
         static_cast<std::uint64_t>(style);
}

int FontLibrary::FontId(std::string_view font) {
  auto found = ids_.find(std::string(font));
  if (found != ids_.end()) return found->second;
  int id = static_cast<int>(names_.size());
  names_.emplace_back(font);
  // One flag per new name keeps unusable_ in step with the slots Open computes.
  unusable_.push_back(false);
  ids_.emplace(std::string(font), id);
  return id;
}

TTF_Font* FontLibrary::Open(int font, ui::FontStyle style, int size) {
  // The default font has a file per face; another font is one file made bold or italic.
  bool isDefault = font == kDefaultFont;
  // Slots 0 to 3 are the default font's faces, so font 1 takes slot 4.
  std::size_t slot = isDefault ? static_cast<std::size_t>(style) : static_cast<std::size_t>(font) + 3;
  if (unusable_[slot]) return nullptr;
  std::filesystem::path file = isDefault ? folder_ / DefaultFile(style) : Resources::root() / names_[static_cast<std::size_t>(font)];
  TTF_Font* opened = TTF_OpenFont(file.string().c_str(), size);
  if (!opened) {
    Log::Error("render: cannot open the font \"{}\": {}", file.string(), TTF_GetError());
    // One failure rules the slot out for every size, so the error is logged once.
    unusable_[slot] = true;
    return nullptr;
  }
  if (!isDefault) TTF_SetFontStyle(opened, (ui::IsBold(style) ? TTF_STYLE_BOLD : 0) | (ui::IsItalic(style) ? TTF_STYLE_ITALIC : 0));
  return opened;
}

TTF_Font* FontLibrary::Get(int font, ui::FontStyle style, int size) {
  if (!ttfStarted_) return nullptr;
  size = ClampSize(size);
  if (font < 0 || font >= static_cast<int>(names_.size())) font = kDefaultFont;
  std::uint64_t key = GlyphKey(font, style, size, 0);
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second;
  TTF_Font* opened = Open(font, style, size);
  // The recursion ends at the default font's Normal face: a missing font tries the default in the
  // same style, then in Normal.
  if (!opened && font != kDefaultFont) opened = Get(kDefaultFont, style, size);
  else if (!opened && style != ui::FontStyle::Normal) opened = Get(kDefaultFont, ui::FontStyle::Normal, size);
  return fonts_[key] = opened;  // a stand-in is kept under both keys
}

GlyphMetrics FontLibrary::Metrics(int font, ui::FontStyle style, int size, char32_t codePoint) {
  std::uint64_t key = GlyphKey(font, style, size, codePoint);
  auto found = metrics_.find(key);
  if (found != metrics_.end()) return found->second;
  size = ClampSize(size);
  // The estimate used without a font or glyph: size 16 gives an advance of 8.
  GlyphMetrics metrics{0, size / 2, size / 2};
  int minY = 0, maxY = 0;
  TTF_Font* opened = Get(font, style, size);
  if (opened && TTF_GlyphMetrics32(opened, static_cast<Uint32>(codePoint), &metrics.minX, &metrics.maxX, &minY, &maxY,
                                   &metrics.advance) != 0)
    metrics = {0, size / 2, size / 2};
  return metrics_.emplace(key, metrics).first->second;
}

float FontLibrary::LineHeight(const ui::FontFace& face) {
  TTF_Font* font = Get(FontId(face.font), face.style, face.size);
  // Without a font, size 16 gives 16 * 5 / 4 = 20 pixels.
  return static_cast<float>(font ? TTF_FontLineSkip(font) : ClampSize(face.size) * 5 / 4);
}

float FontLibrary::Ascent(const ui::FontFace& face) {
  TTF_Font* font = Get(FontId(face.font), face.style, face.size);
  return static_cast<float>(font ? TTF_FontAscent(font) : ClampSize(face.size));
}

float FontLibrary::Advance(const ui::FontFace& face, char32_t codePoint) {
  return static_cast<float>(Metrics(FontId(face.font), face.style, face.size, codePoint).advance);
}

float FontLibrary::Kerning(const ui::FontFace& face, char32_t left, char32_t right) {
  TTF_Font* font = Get(FontId(face.font), face.style, face.size);
  return font ? static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font, static_cast<Uint32>(left), static_cast<Uint32>(right)))
              : 0.0f;
}

}  // namespace engine
