#include "render/scene/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/presentation/RenderSettings.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/presentation/TextLabel.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "render/camera/Camera.h"
#include "render/drawables/Drawable.h"
#include "render/drawables/MaterialTint.h"
#include "render/scene/RenderContext.h"
#include "render/scene/ViewTransform.h"
#include "render/sorting/SortingGroup.h"
#include "render/sorting/SortingLayers.h"
#include "render/sprites/SpriteSheet.h"
#include "render/text/WorldTextRenderer.h"

namespace engine {
namespace {

// World texts without a sorting group draw over the world they label.
constexpr int kTopLayer = std::numeric_limits<int>::max();

bool Overlaps(const Bounds& item, const Bounds& view) {
  Vector3 a = item.min(), b = item.max(), c = view.min(), d = view.max();
  return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y;  // false for a point that is not a number
}

}  // namespace

SceneRenderer::SceneRenderer(RenderContext& context, WorldTextRenderer* texts) : context_(context), texts_(texts) {}

Bounds SceneRenderer::SpriteBounds(const SpriteRenderer& renderer) {
  RenderContext::SpriteTexture sprite = context_.TextureOf(*renderer.sprite);
  Vector3 scale = renderer.transform().lossyScale();
  float w = static_cast<float>(sprite.width) / sprite.pixelsPerUnit * std::fabs(scale.x);
  float h = static_cast<float>(sprite.height) / sprite.pixelsPerUnit * std::fabs(scale.y);
  // Whatever the pivot and the rotation, the sprite lies within its diagonal of the position.
  float reach = std::hypot(w, h);
  return {renderer.transform().position(), {reach, reach, 0}};
}

void SceneRenderer::Collect(const World& world) {
  for (; scenesRead_ < world.loadedScenes().size(); ++scenesRead_) SortingLayers::Load(*world.loadedScenes()[scenesRead_]);
  items_.clear();
  std::size_t sequence = 0;
  for (SceneObject* object : world.objects()) {
    if (object->isDestroying() || !object->activeInHierarchy()) continue;
    for (const auto& owned : object->components()) {
      const Component* component = owned.get();
      if (!component->enabled()) continue;
      Item item{};
      item.sequence = sequence++;
      item.component = component;
      item.objectLayer = object->layer();
      if (auto* sprite = dynamic_cast<const SpriteRenderer*>(component)) {
        if (!sprite->sprite) continue;
        item.kind = Kind::Sprite;
        item.layer = SortingLayers::IndexOf(sprite->sortingLayerName);
        item.order = sprite->sortingOrder;
        item.bounds = SpriteBounds(*sprite);
      } else if (auto* drawable = dynamic_cast<const Drawable*>(component)) {
        item.kind = Kind::Shape;
        item.layer = SortingLayers::IndexOf(drawable->sortingLayerName);
        item.order = drawable->sortingOrder;
        mesh_.Clear();
        drawable->BuildMesh(mesh_);
        if (mesh_.vertices.empty()) continue;
        item.bounds = mesh_.bounds();
      } else if (auto* text = dynamic_cast<const TextLabel*>(component)) {
        if (!texts_ || text->text.empty()) continue;
        item.kind = Kind::Text;
        item.layer = kTopLayer;
        item.order = 0;
        item.bounds = texts_->BoundsOf(*text);
      } else {
        continue;
      }
      item.groupLayer = item.layer;
      item.groupOrder = item.order;
      if (auto* group = object->GetComponentInParent<SortingGroup>()) {
        item.groupLayer = SortingLayers::IndexOf(group->sortingLayerName);
        item.groupOrder = group->sortingOrder;
      }
      items_.push_back(item);
    }
  }
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.groupLayer != b.groupLayer) return a.groupLayer < b.groupLayer;
    if (a.groupOrder != b.groupOrder) return a.groupOrder < b.groupOrder;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });
}

void SceneRenderer::Draw(const World& world) {
  stats_ = {};
  const auto* settings = world.Find<RenderSettings>();
  ambient_ = settings ? settings->ambientLight : Color::white();
  context_.BeginFrame();
  Collect(world);
  for (Camera* camera : Camera::allCameras(world)) {
    ++stats_.cameras;
    DrawCamera(*camera);
  }
}

void SceneRenderer::DrawCamera(const Camera& camera) {
  context_.BeginCamera(camera);
  ViewTransform view = ViewTransform::Of(camera);
  for (const Item& item : items_) {
    if (!camera.Sees(item.objectLayer) || !Overlaps(item.bounds, view.view)) {
      ++stats_.culled;
      continue;
    }
    ++stats_.drawn;
    switch (item.kind) {
      case Kind::Sprite:
        DrawSprite(static_cast<const SpriteRenderer&>(*item.component), view);
        break;
      case Kind::Shape:
        mesh_.Clear();
        static_cast<const Drawable&>(*item.component).BuildMesh(mesh_);
        context_.DrawMesh(mesh_, view);
        break;
      case Kind::Text:
        texts_->Draw(static_cast<const TextLabel&>(*item.component), view);
        break;
    }
  }
  context_.EndCamera();
}

void SceneRenderer::DrawSprite(const SpriteRenderer& renderer, const ViewTransform& view) {
  const Material& material = renderer.material;
  float hue = material.HasProperty("_HsvShift") ? material.GetFloat("_HsvShift") : 0;
  RenderContext::SpriteTexture sprite = context_.TextureOf(*renderer.sprite, hue);
  if (!sprite.texture) return;
  SpriteGeometry geometry = SpriteSheet::GeometryOf(*renderer.sprite);
  const Transform& transform = renderer.transform();
  Vector3 scale = transform.lossyScale();
  bool flipX = renderer.flipX != (scale.x < 0), flipY = scale.y < 0;
  float width = static_cast<float>(sprite.width) / sprite.pixelsPerUnit * std::fabs(scale.x) * view.scale;
  float height = static_cast<float>(sprite.height) / sprite.pixelsPerUnit * std::fabs(scale.y) * view.scale;
  float pivotX = flipX ? 1 - geometry.pivot.x : geometry.pivot.x;
  float pivotY = flipY ? geometry.pivot.y : 1 - geometry.pivot.y;  // from the top in SDL's pixels
  SDL_FPoint at = view.ToPixels(transform.position());
  SDL_FRect dest{view.Snap(at.x - pivotX * width), view.Snap(at.y - pivotY * height), view.Snap(width),
                 view.Snap(height)};
  if (!std::isfinite(dest.x) || !std::isfinite(dest.y) || !std::isfinite(dest.w) || !std::isfinite(dest.h)) return;
  SDL_FPoint centre{pivotX * dest.w, pivotY * dest.h};
  double angle = -static_cast<double>(transform.rotation().eulerAngles().z);
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  Color32 tint = ToBytes(Multiply(Multiply(renderer.color, MaterialTint(material)), ambient_));
  SDL_SetTextureColorMod(sprite.texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(sprite.texture, tint.a);
  SDL_RenderCopyExF(context_.renderer(), sprite.texture, &sprite.source, &dest, angle, &centre,
                    static_cast<SDL_RendererFlip>(flip));
  if (!material.HasProperty("_MaskColor") || !material.HasProperty("_MaskAmount")) return;
  float amount = material.GetFloat("_MaskAmount");
  if (!(amount > 0)) return;
  Color mask = material.GetColor("_MaskColor");
  mask.a *= std::min(amount, 1.0f) * (tint.a / 255.0f);
  Color32 overlay = ToBytes(mask);
  const TextureInfo& silhouette = context_.variants().Silhouette(*geometry.file);
  if (!silhouette.texture || silhouette.placeholder) return;
  SDL_SetTextureColorMod(silhouette.texture, overlay.r, overlay.g, overlay.b);
  SDL_SetTextureAlphaMod(silhouette.texture, overlay.a);
  SDL_RenderCopyExF(context_.renderer(), silhouette.texture, &sprite.source, &dest, angle, &centre,
                    static_cast<SDL_RendererFlip>(flip));
}

}  // namespace engine
