#include "render/text/WorldTextRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/presentation/TextLabel.h"
#include "engine/scene/Transform.h"
#include "render/drawables/MaterialTint.h"
#include "render/scene/ViewTransform.h"
#include "render/text/FontLibrary.h"
#include "render/text/GlyphAtlas.h"

namespace engine {
namespace {
constexpr const char* kUnderlay = "_UnderlayColor";
}  // namespace

WorldTextRenderer::WorldTextRenderer(FontLibrary& fonts, GlyphAtlas& atlas) : fonts_(fonts), atlas_(atlas) {}

Bounds WorldTextRenderer::BoundsOf(const TextLabel& label) const {
  // Generous and cheap: every glyph is narrower than its line is high.
  float lines = 1, longest = 0, current = 0;
  for (char c : label.text) {
    if (c == '\n') {
      ++lines;
      current = 0;
    } else if ((c & 0xC0) != 0x80) {
      longest = std::max(longest, ++current);
    }
  }
  Vector3 scale = label.transform().lossyScale();
  float unit = std::fabs(label.fontSize) * std::max(std::fabs(scale.x), std::fabs(scale.y));
  return {label.transform().position(), {longest * unit, lines * unit, 0}};
}

void WorldTextRenderer::Draw(const TextLabel& label, const ViewTransform& view) {
  float pixels = label.fontSize * std::fabs(label.transform().lossyScale().y) * view.scale;
  if (!std::isfinite(pixels) || pixels < FontLibrary::kMinSize) return;
  int size = FontLibrary::ClampSize(static_cast<int>(std::lround(pixels)));
  Cached& cached = cache_[&label];
  if (cached.label.get() != &label || cached.size != size || cached.text != label.text) {
    cached.label = Ref<TextLabel>(const_cast<TextLabel*>(&label));
    cached.size = size;
    cached.text = label.text;
    ui::TextStyle base;
    base.size = size;
    ui::RichText::Parse(label.text, base, true, cached.styled);
    cached.layout.Build(cached.styled, "", fonts_, -1, 1);
    cached.layout.Place(0, 0, ui::TextAnchor::MiddleCenter, false);
    ++built_;
  }
  SDL_FPoint centre = view.ToPixels(label.transform().position());
  centre = {view.Snap(centre.x), view.Snap(centre.y)};
  const Color tint = label.color;
  // An underlay colour is drawn as a one-pixel outline under the text.
  if (label.material.HasValue(kUnderlay)) {
    Color underlay = label.material.GetColor(kUnderlay);
    underlay.a *= tint.a;
    if (underlay.a > 0) {
      const Color32 edge = ToBytes(underlay);
      for (SDL_FPoint offset : {SDL_FPoint{-1, 0}, SDL_FPoint{1, 0}, SDL_FPoint{0, -1}, SDL_FPoint{0, 1}})
        DrawGlyphs(cached, centre.x + offset.x, centre.y + offset.y, tint, &edge);
    }
  }
  DrawGlyphs(cached, centre.x, centre.y, tint, nullptr);
}

void WorldTextRenderer::DrawGlyphs(const Cached& cached, float x, float y, Color tint, const Color32* only) {
  const ui::StyledText& styled = cached.styled;
  const auto& glyphs = cached.layout.glyphs();
  for (const ui::TextLayout::Line& line : cached.layout.lines()) {
    float baseline = y + line.top + line.ascent;
    for (std::uint32_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
      const ui::TextLayout::Glyph& glyph = glyphs[i];
      const ui::TextStyle& style = styled.runs[glyph.run].style;
      Color32 color = only ? *only : ToBytes(Multiply(Color::FromColor32(style.color), tint));
      atlas_.Draw(FontLibrary::kDefaultFont, ui::MakeFontStyle(style.bold, style.italic), style.size, glyph.codePoint,
                  x + line.left + glyph.x, baseline, color);
    }
  }
}

void WorldTextRenderer::Sweep() {
  std::erase_if(cache_, [](const auto& entry) { return !entry.second.label; });
}

}  // namespace engine
