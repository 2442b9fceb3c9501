#include "render/text/WorldTextRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/presentation/TextLabel.h"
#include "engine/scene/Transform.h"
#include "render/drawables/MaterialTint.h"
#include "render/scene/ViewTransform.h"
#include "render/text/GlyphAtlas.h"

namespace engine {

WorldTextRenderer::WorldTextRenderer(SDL_Renderer* renderer, FontLibrary& fonts, GlyphAtlas& atlas)
    : renderer_(renderer), fonts_(fonts), atlas_(atlas) {}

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
    runs_.assign(1, TextRun{label.text, FontFace::Normal, size, {255, 255, 255, 255}});
    cached.layout.Build(runs_, fonts_, 0, TextAlign::Center);
    ++built_;
  }
  SDL_Texture* atlas = atlas_.texture();
  if (!atlas) return;
  SDL_FPoint centre = view.ToPixels(label.transform().position());
  float left = view.Snap(centre.x), top = view.Snap(centre.y - cached.layout.height() / 2);
  Color32 tint = ToBytes(label.color);
  for (const PlacedGlyph& g : cached.layout.glyphs()) {
    GlyphAtlas::Glyph glyph = atlas_.Find(g.codepoint, g.face, g.size);
    if (glyph.rect.w == 0) continue;
    SDL_FRect dest{left + g.x, top + g.y, static_cast<float>(glyph.rect.w), static_cast<float>(glyph.rect.h)};
    SDL_SetTextureColorMod(atlas, static_cast<Uint8>(g.color.r * tint.r / 255), static_cast<Uint8>(g.color.g * tint.g / 255),
                           static_cast<Uint8>(g.color.b * tint.b / 255));
    SDL_SetTextureAlphaMod(atlas, static_cast<Uint8>(g.color.a * tint.a / 255));
    SDL_RenderCopyF(renderer_, atlas, &glyph.rect, &dest);
  }
}

void WorldTextRenderer::Sweep() {
  std::erase_if(cache_, [](const auto& entry) { return !entry.second.label; });
}

}  // namespace engine
