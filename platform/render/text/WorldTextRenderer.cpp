/*
 * Draws text labels at points of the world by turning each into a cached picture. Draw works out
 * the size in pixels, lays the text out again when text or size changed, and hands over to
 * DrawPicture, which has Compose rebuild the picture when its colours changed. When no picture can
 * be used, Draw places the glyphs itself and draws them one at a time from the atlas. Place serves
 * both ways and fills the shared placed_ list. Since ScreenBlender may hold back blends that point
 * to a cached picture's runs, Finish must come before those runs are dropped and before SDL draws.
 */
#include "render/text/WorldTextRenderer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/presentation/TextLabel.h"
#include "render/drawables/MaterialTint.h"
#include "render/scene/ViewTransform.h"
#include "render/text/FontLibrary.h"
#include "render/text/GlyphAtlas.h"

namespace engine {
namespace {
constexpr const char* kUnderlay = "_UnderlayColor";
}  // namespace

WorldTextRenderer::WorldTextRenderer(FontLibrary& fonts, GlyphAtlas& atlas, ScreenBlender& screen)
    : fonts_(fonts), atlas_(atlas), screen_(screen) {}

// Measures the raw text without laying it out: "ab\ncde" has 2 lines and a longest line of 3, so
// with a unit of 2 the size is 6 by 4. UTF-8 continuation bytes are skipped, so a character of
// several bytes counts once.
Bounds WorldTextRenderer::BoundsOf(const TextLabel& label, const Pose& pose) const {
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
  const Vector3 scale = pose.scale;
  // Absolute values keep the size positive for mirrored labels, and the larger scale is used for
  // both directions.
  float unit = std::fabs(label.fontSize) * std::max(std::fabs(scale.x), std::fabs(scale.y));
  return {pose.position, {longest * unit, lines * unit, 0}};
}

void WorldTextRenderer::Draw(const TextLabel& label, const Pose& pose, const ViewTransform& view) {
  float pixels = label.fontSize * std::fabs(pose.scale.y) * view.scale;
  // A label with a negative font size ends here too. Values that are not finite must go before
  // lround, which has no defined result for them.
  if (!std::isfinite(pixels) || pixels < FontLibrary::kMinSize) return;
  // Sizes are whole pixels, so a zoom from 17.6 to 18.3 stays at 18 and keeps the layout.
  int size = FontLibrary::ClampSize(static_cast<int>(std::lround(pixels)));
  Cached& cached = cache_[&label];
  // The key is only an address, so the entry's reference is compared as well: an entry that no
  // longer refers to this label is built anew.
  if (cached.label.get() != &label || cached.size != size || cached.text != label.text) {
    cached.label = Ref<TextLabel>(const_cast<TextLabel*>(&label));
    cached.size = size;
    cached.text = label.text;
    ui::TextStyle base;
    base.size = size;
    screen_.Finish();  // the picture may still be kept for drawing
    ui::RichText::Parse(label.text, base, true, cached.styled);
    cached.layout.Build(cached.styled, "", fonts_, -1, 1);
    // Placed around the origin, the glyphs are offsets from the label's centre, so a label that
    // only moves needs no new layout.
    cached.layout.Place(0, 0, ui::TextAnchor::MiddleCenter, false);
    // Without a picture DrawPicture composes again, even when the colours are the same as before.
    cached.picture.reset();
    cached.runs = {};
    // The underlay is read again below, as the entry may have served another label.
    cached.materialVersion = ~std::uint64_t{0};
    ++built_;
  }
  SDL_FPoint centre = view.ToPixels(pose.position);
  centre = {view.Snap(centre.x), view.Snap(centre.y)};
  // DrawPicture turns the centre into ints, which is undefined for values that are not finite.
  if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) return;
  const Color tint = label.color;
  // An underlay colour is drawn as a one-pixel outline under the text.
  if (cached.materialVersion != label.material.version()) {
    cached.materialVersion = label.material.version();
    cached.underlay = label.material.HasValue(kUnderlay) ? label.material.GetColor(kUnderlay) : Color{0, 0, 0, 0};
  }
  Color underlay = cached.underlay;
  // Underlays that would not show all become the same clear colour, and with an alpha of 0 Place
  // leaves the outline out. The negated test also catches an alpha that is not a number.
  if (!(underlay.a * tint.a > 0)) underlay = {0, 0, 0, 0};
  if (!(cached.bytesTint == tint) || !(cached.bytesUnderlay == underlay)) {
    cached.bytesTint = tint;
    cached.bytesUnderlay = underlay;
    // The ink is kept opaque and the label's alpha goes to alphaByte alone. A fade from 1 to 0.5
    // therefore changes only how the picture is drawn and composes nothing.
    cached.inkBytes = ToBytes({tint.r, tint.g, tint.b, 1});
    cached.edgeBytes = ToBytes(underlay);
    cached.alphaByte = ToBytes({1, 1, 1, tint.a}).a;
  }
  if (DrawPicture(cached, centre)) return;
  // No picture alpha applies on this path, so the label's alpha must be in the outline's colour as
  // it is in the tint.
  underlay.a *= tint.a;
  Place(cached, tint, ToBytes(underlay), placed_);
  screen_.Finish();
  for (const Placed& glyph : placed_)
    atlas_.Draw(FontLibrary::kDefaultFont, glyph.style, glyph.size, glyph.codePoint, centre.x + glyph.x,
                centre.y + glyph.y, glyph.color);
}

void WorldTextRenderer::Place(const Cached& cached, Color tint, Color32 edge, std::vector<Placed>& placed) const {
  placed.clear();
  const ui::StyledText& styled = cached.styled;
  const auto& glyphs = cached.layout.glyphs();
  const auto pass = [&](SDL_FPoint offset, const Color32* only) {
    for (const ui::TextLayout::Line& line : cached.layout.lines()) {
      for (std::uint32_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
        const ui::TextLayout::Glyph& glyph = glyphs[i];
        const ui::TextStyle& style = styled.runs[glyph.run].style;
        // The pen's y is the line's top plus its ascent, which is the baseline. An outline takes
        // its one colour whatever the colour of the run.
        placed.push_back({ui::MakeFontStyle(style.bold, style.italic), style.size, glyph.codePoint,
                          offset.x + line.left + glyph.x, offset.y + line.top + line.ascent,
                          only ? *only : ToBytes(Multiply(Color::FromColor32(style.color), tint))});
      }
    }
  };
  // Four shifted passes come before the text, so no glyph's outline covers a neighbour's ink. Five
  // glyphs give 25 entries with an outline and 5 without.
  if (edge.a > 0)
    for (SDL_FPoint offset : {SDL_FPoint{-1, 0}, SDL_FPoint{1, 0}, SDL_FPoint{0, -1}, SDL_FPoint{0, 1}})
      pass(offset, &edge);
  pass({0, 0}, nullptr);
}

// Goes over the placed glyphs twice, first for the box they cover and then to blend them into it.
// On an early return the picture stays null, which DrawPicture reports as false.
void WorldTextRenderer::Compose(Cached& cached, Color ink, Color32 edge) {
  screen_.Finish();  // the old picture may still be kept for drawing
  cached.picture.reset();
  cached.runs = {};
  Place(cached, ink, edge, placed_);
  // Where each glyph lands from the centre's whole pixel, as the renderer drops fractions.
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  float fractionX = 0, fractionY = 0;
  const auto corner = [](const Placed& p, const GlyphAtlas::Glyph& g) {
    return SDL_Point{static_cast<int>(std::floor(p.x)) + g.left, static_cast<int>(std::floor(p.y)) - g.ascent};
  };
  for (const Placed& p : placed_) {
    const GlyphAtlas::Glyph glyph = atlas_.Find(FontLibrary::kDefaultFont, p.style, p.size, p.codePoint);
    // A glyph without pixels must not stretch the box.
    if (glyph.rect.w == 0) continue;
    const SDL_Point at = corner(p, glyph);
    left = std::min(left, at.x);
    top = std::min(top, at.y);
    right = std::max(right, at.x + glyph.rect.w);
    bottom = std::max(bottom, at.y + glyph.rect.h);
    fractionX = std::max(fractionX, p.x - std::floor(p.x));
    fractionY = std::max(fractionY, p.y - std::floor(p.y));
  }
  // With nothing to show the limits still hold their starting values, whose difference would
  // overflow an int.
  if (right <= left || bottom <= top) return;
  const int width = right - left, height = bottom - top;
  // Premultiplied, each glyph laid over the ones before as the renderer would blend it.
  std::vector<float> sum(static_cast<std::size_t>(width) * height * 4, 0.0f);
  for (const Placed& p : placed_) {
    // Found again: a full atlas starts again, so each glyph is read right after its look-up.
    const GlyphAtlas::Glyph glyph = atlas_.Find(FontLibrary::kDefaultFont, p.style, p.size, p.codePoint);
    if (glyph.rect.w == 0) continue;
    const SDL_Point at = corner(p, glyph);
    for (int y = 0; y < glyph.rect.h; ++y)
      for (int x = 0; x < glyph.rect.w; ++x) {
        const std::uint32_t pixel = atlas_.Pixel(glyph.rect.x + x, glyph.rect.y + y);
        // Whole-number division drops the fraction: alphas of 128 and 128 give 16384 / 255 = 64.
        const float alpha = static_cast<float>(((pixel >> 24) * p.color.a) / 255) / 255;
        if (alpha <= 0) continue;
        float* out = &sum[(static_cast<std::size_t>(at.y - top + y) * width + (at.x - left + x)) * 4];
        const float channels[3] = {static_cast<float>(((pixel >> 16 & 0xFF) * p.color.r) / 255),
                                   static_cast<float>(((pixel >> 8 & 0xFF) * p.color.g) / 255),
                                   static_cast<float>(((pixel & 0xFF) * p.color.b) / 255)};
        // White at alpha 0.5 over opaque black gives 255 * 0.5 + 0 = 127.5 in each channel, and an
        // alpha of 0.5 + 1 * 0.5 = 1.
        for (int c = 0; c < 3; ++c) out[c] = channels[c] * alpha + out[c] * (1 - alpha);
        out[3] = alpha + out[3] * (1 - alpha);
      }
  }
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < width; ++x) {
      const float* in = &sum[(static_cast<std::size_t>(y) * width + x) * 4];
      const float alpha = in[3];
      const auto byte = [](float v) { return static_cast<Uint32>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
      // SDL's blend mode expects colours not multiplied by alpha, so the sums are divided by it.
      // Clear pixels are written as 0 to avoid dividing by zero.
      row[x] = alpha <= 0 ? 0
                          : byte(alpha * 255) << 24 | byte(in[0] / alpha) << 16 | byte(in[1] / alpha) << 8 |
                                byte(in[2] / alpha);
    }
  }
  cached.picture.reset(SDL_CreateTextureFromSurface(atlas_.renderer(), surface.get()));
  if (!cached.picture) return;
  SDL_SetTextureBlendMode(cached.picture.get(), SDL_BLENDMODE_BLEND);
  // The runs blend as the picture does only when it keeps the surface's pixels as they are.
  Uint32 format = 0;
  // SDL may pick another format for the texture. The runs then stay empty and DrawPicture copies
  // the texture instead.
  if (SDL_QueryTexture(cached.picture.get(), &format, nullptr, nullptr, nullptr) == 0 &&
      format == SDL_PIXELFORMAT_ARGB8888)
    cached.runs = SpriteRuns(static_cast<const Uint32*>(surface->pixels), width, height, surface->pitch / 4);
  ++composed_;
  cached.left = left;
  cached.top = top;
  cached.fractionX = fractionX;
  cached.fractionY = fractionY;
}

bool WorldTextRenderer::DrawPicture(Cached& cached, SDL_FPoint centre) {
  const Color32 ink = cached.inkBytes, edge = cached.edgeBytes;
  if (!cached.picture || cached.ink != ink || cached.edge != edge) {
    cached.ink = ink;
    cached.edge = edge;
    const Color tint = cached.bytesTint;
    Compose(cached, {tint.r, tint.g, tint.b, 1}, edge);
  }
  if (!cached.picture) return false;
  // A centre at 10.5 with a largest fraction of 0.25 keeps every glyph in pixel 10. With a
  // fraction of 0.6 that glyph would land at 11.1, a pixel further than the picture has it.
  const float x = std::floor(centre.x), y = std::floor(centre.y);
  // Off the pixel grid a glyph may round to the next pixel, and the renderer
  // drops fractions towards zero left of and above the screen: glyph by glyph there.
  if (centre.x - x + cached.fractionX >= 1 || centre.y - y + cached.fractionY >= 1 ||
      x + static_cast<float>(cached.left) < 0 || y + static_cast<float>(cached.top) < 0)
    return false;
  // The modulating colour is white because the picture already holds the label's colours.
  const Uint8 alpha = cached.alphaByte;
  const int left = static_cast<int>(x) + cached.left, top = static_cast<int>(y) + cached.top;
  if (!cached.runs.empty() && screen_.Blend(cached.runs, left, top, {255, 255, 255, alpha})) return true;
  int width = 0, height = 0;
  SDL_QueryTexture(cached.picture.get(), nullptr, nullptr, &width, &height);
  SDL_SetTextureAlphaMod(cached.picture.get(), alpha);
  const SDL_FRect dest{static_cast<float>(left), static_cast<float>(top), static_cast<float>(width),
                       static_cast<float>(height)};
  // Blends held back until now belong under this copy, so they are drawn first.
  screen_.Finish();
  SDL_RenderCopyF(atlas_.renderer(), cached.picture.get(), nullptr, &dest);
  return true;
}

// Draw adds entries and nothing else in this class takes them out, so without this the cache would
// only grow.
void WorldTextRenderer::Sweep() {
  std::erase_if(cache_, [](const auto& entry) { return !entry.second.label; });
}

}  // namespace engine
