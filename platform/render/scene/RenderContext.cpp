/*
 * Keeps the drawing state of one SDL renderer and turns cameras, sprites and meshes into calls on
 * it. BeginFrame opens a frame, and each camera's drawing then sits between BeginCamera and
 * EndCamera. A mesh is carried through the view into a shared vertex buffer, then goes either to
 * the screen blender as plain rectangles or to SDL as triangles. Camera targets are cached by the
 * render texture's address, with a reference beside each that tells whether the entry still holds.
 */
#include "render/scene/RenderContext.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Asset.h"
#include "engine/runtime/Log.h"
#include "render/camera/Camera.h"
#include "render/camera/RenderTexture.h"
#include "render/drawables/Mesh2D.h"
#include "render/scene/ViewTransform.h"
#include "render/sprites/SpriteSheet.h"
#include "render/window/Screen.h"

namespace engine {

// Members are built in the header's order, not this list's: screen_ must stay declared before
// scaled_, and textures_ before variants_, as the later ones are given the earlier.
RenderContext::RenderContext(SDL_Renderer* renderer)
    : renderer_(renderer), screen_(renderer), textures_(renderer), variants_(textures_), scaled_(renderer, screen_) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void RenderContext::BeginFrame() {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) == 0) Screen::Resize(width, height);
  // The map's key is a bare address, which a later render texture could reuse, so entries whose
  // reference has emptied go; Target checks the same before it reuses one.
  std::erase_if(targets_, [](const auto& entry) { return !entry.second.owner; });
  scaled_.Sweep();
}

SDL_Texture* RenderContext::Target(const RenderTexture& texture) {
  auto found = targets_.find(&texture);
  if (found != targets_.end() && found->second.owner) return found->second.texture.get();
  TexturePtr made(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, texture.width,
                                    texture.height));
  if (!made) Log::Error("render: cannot make the render texture \"{}\": {}", texture.path(), SDL_GetError());
  else SDL_SetTextureBlendMode(made.get(), SDL_BLENDMODE_BLEND);
  SDL_Texture* raw = made.get();
  // A failed creation is stored as well, with a null texture, so later calls return none without
  // trying or logging again.
  targets_[&texture] = {Ref<RenderTexture>(const_cast<RenderTexture*>(&texture)), std::move(made)};
  return raw;
}

SDL_Texture* RenderContext::TargetNamed(std::string_view name) const {
  for (const auto& [texture, entry] : targets_)
    if (entry.owner && entry.owner->name() == name) return entry.texture.get();
  return nullptr;
}

void RenderContext::BeginCamera(const Camera& camera) {
  SDL_SetRenderTarget(renderer_, camera.targetTexture ? Target(*camera.targetTexture) : nullptr);
  screen_.Hold();
  // With other clear flags, what the target already holds stays under this camera's drawing.
  if (camera.clearFlags == CameraClearFlags::SolidColor) {
    Color32 c = camera.backgroundColor.ToColor32();
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    if (!screen_.Clear({c.r, c.g, c.b, c.a})) SDL_RenderClear(renderer_);
  }
}

void RenderContext::EndCamera() {
  screen_.Release();
  SDL_SetRenderTarget(renderer_, nullptr);
}

RenderContext::SpriteTexture RenderContext::TextureOf(const Sprite& sprite, float hueShift) {
  SpriteGeometry geometry = SpriteSheet::GeometryOf(sprite);
  const TextureInfo& info = variants_.HueShifted(*geometry.file, hueShift);
  SpriteTexture out;
  out.texture = info.texture;
  out.pixelsPerUnit = geometry.pixelsPerUnit;
  // A width of zero or less means the whole image, and a placeholder is taken whole because the
  // sprite's rectangle belongs to the image it replaces.
  bool whole = geometry.width <= 0 || info.placeholder;
  out.source = whole ? SDL_Rect{0, 0, info.width, info.height}
                     : SDL_Rect{geometry.x, geometry.y, geometry.width, geometry.height};
  out.placeholder = info.placeholder;
  // The sprite's own size is kept even for a placeholder: 32 pixels at 16 per unit still cover two
  // world units.
  out.width = geometry.width > 0 ? geometry.width : info.width;
  out.height = geometry.height > 0 ? geometry.height : info.height;
  return out;
}

void RenderContext::DrawMesh(const Mesh2D& mesh, const ViewTransform& view) {
  if (mesh.indices.empty()) return;
  SDL_Texture* texture = nullptr;
  SDL_Rect source{0, 0, 1, 1};
  float textureWidth = 1, textureHeight = 1;
  if (mesh.sprite) {
    SpriteTexture sprite = TextureOf(*mesh.sprite);
    texture = sprite.texture;
    source = sprite.source;
    int w = 1, h = 1;
    // The source is in pixels but SDL wants texture coordinates from 0 to 1: u 0.5 in a source 16
    // wide at x 32 of a 64 pixel texture gives (32 + 8) / 64 = 0.625.
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    textureWidth = static_cast<float>(w);
    textureHeight = static_cast<float>(h);
  }
  vertices_.clear();
  for (const MeshVertex& v : mesh.vertices) {
    SDL_FPoint at = view.ToPixels(v.position);
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) return;  // a point that is not a number draws nothing
    vertices_.push_back({at, {v.color.r, v.color.g, v.color.b, v.color.a},
                         {(static_cast<float>(source.x) + v.uv.x * static_cast<float>(source.w)) / textureWidth,
                          (static_cast<float>(source.y) + v.uv.y * static_cast<float>(source.h)) / textureHeight}});
  }
  // One index out of range drops the whole mesh before anything reads vertices through it.
  for (int index : mesh.indices)
    if (index < 0 || index >= static_cast<int>(vertices_.size())) return;
  if (!mesh.sprite && !mesh.light && FillRectangles(mesh.indices)) return;
  screen_.Finish();
  // The multiplying blend keeps dst * (src + 1 - src alpha): with no alpha it
  // brightens by the colour, darkness stays dark, and the ambient tint under it is undone.
  const SDL_BlendMode blend = mesh.light ? SDL_BLENDMODE_MUL : SDL_BLENDMODE_BLEND;
  // SDL takes the blend mode from the texture if there is one, otherwise from the renderer, so
  // both are set, and both put back after a light because other drawing shares them.
  SDL_SetRenderDrawBlendMode(renderer_, blend);
  if (texture) SDL_SetTextureBlendMode(texture, blend);
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), mesh.indices.data(),
                     static_cast<int>(mesh.indices.size()));
  if (!mesh.light) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

bool RenderContext::FillRectangles(const std::vector<int>& indices) {
  // Six indices go with four vertices: 12 indices need exactly 8.
  if (!screen_.ready() || indices.size() % 6 != 0 || indices.size() / 6 * 4 != vertices_.size()) return false;
  // Far corners would not fit the pixels' numbers.
  constexpr float kFar = 1 << 24;
  const auto near = [](float at) { return at > -kFar && at < kFar; };
  const auto same = [](const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
  rectangles_.clear();
  for (std::size_t first = 0; first < vertices_.size(); first += 4) {
    const int* quad = &indices[first / 4 * 6];
    const int corner = static_cast<int>(first);
    // The second quad, with corner 4, must read 4, 5, 6, 4, 6, 7.
    for (int k : {0, 1, 2, 0, 2, 3})
      if (*quad++ != corner + k) return false;
    const SDL_Vertex* v = &vertices_[first];
    const float left = v[0].position.x, right = v[1].position.x, top = v[0].position.y, bottom = v[2].position.y;
    if (v[3].position.x != left || v[2].position.x != right || v[1].position.y != top || v[3].position.y != bottom ||
        !(right > left) || !(bottom > top) || !near(left) || !near(right) || !near(top) || !near(bottom) ||
        !same(v[0].color, v[1].color) || !same(v[0].color, v[2].color) || !same(v[0].color, v[3].color))
      return false;
    // Left 10.75 and right 13.25 give x 10 and width 2; a side of 0.4 still gets one pixel.
    rectangles_.push_back({{static_cast<int>(left), static_cast<int>(top), std::max(1, static_cast<int>(right - left)),
                            std::max(1, static_cast<int>(bottom - top))},
                           v[0].color});
  }
  // Filling waits until the last quad has passed, so a mesh refused halfway can go to SDL whole
  // without being drawn twice.
  for (const auto& [rect, colour] : rectangles_) screen_.Fill(rect, colour);
  return true;
}

}  // namespace engine
