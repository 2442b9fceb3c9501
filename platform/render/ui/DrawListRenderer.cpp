/*
 * Turns a UI draw list into SDL draw calls, one layer space per call. Draw walks the matching
 * layers in list order; a command first sets the renderer's clip through Clip and then goes to
 * DrawMesh or DrawGlyphs. Screen commands get a null view, which makes Place pass their points
 * through as pixels. A mesh with a bad range or point is dropped whole, while a bad glyph origin
 * costs that glyph alone.
 */
#include "render/ui/DrawListRenderer.h"

#include <algorithm>
#include <cmath>

#include "render/scene/RenderContext.h"
#include "render/scene/ViewTransform.h"
#include "render/text/FontLibrary.h"
#include "render/text/GlyphAtlas.h"

namespace engine {
namespace {

SDL_FPoint Place(Vector2 point, const ViewTransform* view) {
  return view ? view->ToPixels(point) : SDL_FPoint{point.x, point.y};
}

bool Finite(SDL_FPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

DrawListRenderer::DrawListRenderer(RenderContext& context, FontLibrary& fonts, GlyphAtlas& atlas)
    : context_(context), fonts_(fonts), atlas_(atlas) {}

void DrawListRenderer::Draw(const ui::DrawList& list, ui::LayerSpace space, const ViewTransform* view) {
  if (space == ui::LayerSpace::World && !view) return;
  const auto& commands = list.commands();
  for (const ui::DrawLayer& layer : list.layers()) {
    if (layer.space != space) continue;
    // A layer that runs past the list is cut short: with 10 commands, a first of 8 and a count of
    // 5 draw commands 8 and 9.
    std::size_t end = std::min<std::size_t>(commands.size(), std::size_t{layer.firstCommand} + layer.commandCount);
    for (std::size_t i = layer.firstCommand; i < end; ++i) {
      const ui::DrawCommand& command = commands[i];
      // The view is withheld from screen layers even when the caller gave one, or the camera would
      // move them.
      if (!Clip(command.clip, space == ui::LayerSpace::World ? view : nullptr)) continue;
      if (command.kind == ui::DrawKind::Mesh) DrawMesh(list, command, space == ui::LayerSpace::World ? view : nullptr);
      else DrawGlyphs(list, command, space == ui::LayerSpace::World ? view : nullptr);
    }
  }
  // The clip stays set on the renderer, so it is lifted here or the last command's would cut
  // whatever is drawn next.
  SDL_RenderSetClipRect(context_.renderer(), nullptr);
}

bool DrawListRenderer::Clip(const ui::DrawClip& clip, const ViewTransform* view) {
  SDL_Renderer* renderer = context_.renderer();
  if (!clip.enabled) {
    SDL_RenderSetClipRect(renderer, nullptr);
    return true;
  }
  // Two opposite corners are enough, but a view may flip an axis, so min and max below sort them
  // again. The size tests are written as !(x > 0) so that NaN fails too.
  SDL_FPoint a = Place({clip.x, clip.y}, view), b = Place({clip.x + clip.width, clip.y + clip.height}, view);
  if (!Finite(a) || !Finite(b) || !(clip.width > 0) || !(clip.height > 0)) return false;
  // Rounds outwards so that partly covered pixels stay: x 10.4 with width 20.2 spans 10.4 to 30.6
  // and becomes 10 to 31, a width of 21.
  float left = std::floor(std::min(a.x, b.x)), top = std::floor(std::min(a.y, b.y));
  float right = std::ceil(std::max(a.x, b.x)), bottom = std::ceil(std::max(a.y, b.y));
  // Far outside the screen is as good as at its edge, and stays within an int.
  constexpr float kFar = 1 << 24;
  left = std::clamp(left, -kFar, kFar), top = std::clamp(top, -kFar, kFar);
  right = std::clamp(right, -kFar, kFar), bottom = std::clamp(bottom, -kFar, kFar);
  SDL_Rect rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                static_cast<int>(bottom - top)};
  // A clip wholly beyond the far limit has both edges clamped to the same value, so its width or
  // height is 0.
  if (rect.w <= 0 || rect.h <= 0) return false;
  SDL_RenderSetClipRect(renderer, &rect);
  return true;
}

void DrawListRenderer::DrawMesh(const ui::DrawList& list, const ui::DrawCommand& command, const ViewTransform* view) {
  const auto& vertices = list.vertices();
  const auto& indices = list.indices();
  if (std::size_t{command.firstVertex} + command.vertexCount > vertices.size() ||
      std::size_t{command.firstIndex} + command.indexCount > indices.size() || command.indexCount == 0)
    return;
  SDL_Texture* texture = nullptr;
  // With no texture, this 1x1 source and the 1x1 size below leave the UVs as they are.
  SDL_Rect source{0, 0, 1, 1};
  float textureWidth = 1, textureHeight = 1;
  if (command.texture.sprite) {
    RenderContext::SpriteTexture sprite = context_.TextureOf(*command.texture.sprite);
    texture = sprite.texture;
    source = sprite.source;
  } else if (!command.texture.renderTarget.empty()) {
    texture = context_.TargetNamed(command.texture.renderTarget);
    if (!texture) return;  // no camera draws into it
  }
  if (texture) {
    int w = 1, h = 1;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    textureWidth = static_cast<float>(w), textureHeight = static_cast<float>(h);
    if (!command.texture.sprite) source = {0, 0, w, h};
    // Colour and alpha mods stay on a texture between draws; they are reset so that only the
    // vertex colours tint the mesh.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  vertices_.clear();
  for (std::uint32_t i = 0; i < command.vertexCount; ++i) {
    const ui::DrawVertex& v = vertices[command.firstVertex + i];
    SDL_FPoint at = Place(v.position, view);
    if (!Finite(at) || !std::isfinite(v.uv.x) || !std::isfinite(v.uv.y)) return;
    // Maps a UV within the sprite to one within its whole texture: u 0.5 in a source at x 64, 32
    // wide, on a 256 wide texture gives (64 + 16) / 256 = 0.3125.
    vertices_.push_back({at, {v.color.r, v.color.g, v.color.b, v.color.a},
                         {(static_cast<float>(source.x) + v.uv.x * static_cast<float>(source.w)) / textureWidth,
                          (static_cast<float>(source.y) + v.uv.y * static_cast<float>(source.h)) / textureHeight}});
  }
  const int* first = indices.data() + command.firstIndex;
  // Indices count from the command's first vertex, as vertices_ holds just this command's. They
  // are checked before the draw, so one bad index drops the mesh and not a single triangle.
  for (std::uint32_t i = 0; i < command.indexCount; ++i)
    if (first[i] < 0 || first[i] >= static_cast<int>(command.vertexCount)) return;
  SDL_RenderGeometry(context_.renderer(), texture, vertices_.data(), static_cast<int>(vertices_.size()), first,
                     static_cast<int>(command.indexCount));
}

void DrawListRenderer::DrawGlyphs(const ui::DrawList& list, const ui::DrawCommand& command, const ViewTransform* view) {
  const auto& glyphs = list.glyphs();
  if (std::size_t{command.firstGlyph} + command.glyphCount > glyphs.size()) return;
  // World text grows with the camera: size 20 at scale 1.5 under a view scale of 0.5 is 15 pixels.
  // Text below the minimum is left out, not enlarged to it.
  float pixels = static_cast<float>(command.face.size) * command.scale * (view ? view->scale : 1.0f);
  if (!std::isfinite(pixels) || pixels < FontLibrary::kMinSize) return;
  int size = FontLibrary::ClampSize(static_cast<int>(std::lround(pixels)));
  int font = fonts_.FontId(command.face.font);
  for (std::uint32_t i = 0; i < command.glyphCount; ++i) {
    const ui::DrawGlyph& glyph = glyphs[command.firstGlyph + i];
    SDL_FPoint at = Place(glyph.origin, view);
    if (Finite(at)) atlas_.Draw(font, command.face.style, size, glyph.codePoint, at.x, at.y, command.color);
  }
}

}  // namespace engine
