#include "render/scene/SceneRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <numeric>
#include <typeinfo>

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
// Entries ahead of the one at hand whose memory is asked for.
constexpr std::size_t kAhead = 6;

bool Overlaps(const Bounds& item, const Bounds& view) {
  Vector3 a = item.min(), b = item.max(), c = view.min(), d = view.max();
  return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y;  // false for a point that is not a number
}

// A number of each world's own, given the first time it is drawn: the entries
// kept for a world are never taken for those of one made later at its address.
struct DrawnWorld {
  explicit DrawnWorld(World&) : serial(++made) {}
  static inline std::atomic<std::uint64_t> made{0};
  const std::uint64_t serial;
};

}  // namespace

SceneRenderer::Look SceneRenderer::LookOf(const Material& material) {
  Look look;
  if (material.HasProperty("_HsvShift")) look.hue = material.GetFloat("_HsvShift");
  look.tint = MaterialTint(material);
  look.masked = material.HasProperty("_MaskColor") && material.HasProperty("_MaskAmount");
  if (look.masked) {
    look.maskAmount = material.GetFloat("_MaskAmount");
    look.mask = material.GetColor("_MaskColor");
  }
  return look;
}

SceneRenderer::SceneRenderer(RenderContext& context, WorldTextRenderer* texts) : context_(context), texts_(texts) {}

void SceneRenderer::TakePose(Entry& entry, const Transform& transform) {
  entry.position = transform.position();
  entry.scale = transform.lossyScale();
}

void SceneRenderer::Work(Entry& entry) {
  const RenderContext::SpriteTexture& sprite = entry.texture;
  const Vector3 scale = entry.scale;
  Drawn& drawn = entry.drawn;
  const bool flipX = entry.flipX != (scale.x < 0), flipY = scale.y < 0;
  drawn.texture = sprite.texture;
  drawn.source = sprite.source;
  drawn.position = entry.position;
  drawn.size = {static_cast<float>(sprite.width) / sprite.pixelsPerUnit * std::fabs(scale.x),
                static_cast<float>(sprite.height) / sprite.pixelsPerUnit * std::fabs(scale.y)};
  drawn.pivot = {flipX ? 1 - entry.pivot.x : entry.pivot.x, flipY ? entry.pivot.y : 1 - entry.pivot.y};
  drawn.flip = static_cast<std::uint8_t>((flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0));
  drawn.masked = entry.look.masked && entry.look.maskAmount > 0;
  entry.centre = entry.position;
  // Whatever the pivot and the rotation, the sprite lies within its diagonal of the position.
  entry.reach = std::hypot(drawn.size.x, drawn.size.y);
}

SceneRenderer::Kind SceneRenderer::KindOf(const Component& component) {
  // Keyed by the type's record: a type seen under two records only costs a second entry.
  auto [found, added] = kinds_.try_emplace(&typeid(component), Kind::None);
  if (added) {
    if (dynamic_cast<const SpriteRenderer*>(&component)) found->second = Kind::Sprite;
    else if (dynamic_cast<const Drawable*>(&component)) found->second = Kind::Shape;
    else if (dynamic_cast<const TextLabel*>(&component)) found->second = Kind::Text;
    else if (dynamic_cast<const Camera*>(&component)) found->second = Kind::Camera;
    else if (dynamic_cast<const SortingGroup*>(&component)) found->second = Kind::Group;
  }
  return found->second;
}

std::uint32_t SceneRenderer::GroupOf(const SceneObject& object) const {
  if (groups_.empty()) return kNoGroup;
  for (const Transform* at = &object.transform(); at; at = at->parent()) {
    auto found = groups_.find(&at->sceneObject());
    if (found != groups_.end()) return found->second;
  }
  return kNoGroup;
}

void SceneRenderer::Gather(const World& world) {
  // Taken on the world's behalf, as its other services are: it changes nothing drawn.
  const std::uint64_t serial = const_cast<World&>(world).Get<DrawnWorld>().serial;
  if (gathered_ == serial && additions_ == world.additions() && destructions_ == world.destructions()) return;
  gathered_ = serial;
  additions_ = world.additions();
  destructions_ = world.destructions();
  presenceRead_ = kUnread;
  entries_.clear();
  groups_.clear();
  groupStates_.clear();
  // Every component that may draw, enabled or not: the frame checks that.
  for (const SceneObject* object : world.objects())
    for (const auto& owned : object->components()) {
      const Kind kind = KindOf(*owned);
      if (kind == Kind::Group) {
        if (groups_.try_emplace(object, static_cast<std::uint32_t>(groupStates_.size())).second)
          groupStates_.push_back({static_cast<const SortingGroup*>(owned.get())});
      } else if (kind != Kind::None) entries_.push_back(Entry{.object = object, .component = owned.get(), .kind = kind});
    }
}

void SceneRenderer::List(const World& world) {
  if (presenceRead_ == world.presenceChanges()) return;
  presenceRead_ = world.presenceChanges();
  live_.clear();
  for (std::uint32_t i = 0; i < entries_.size(); ++i) {
    const Entry& entry = entries_[i];
    const SceneObject& object = *entry.object;
    if (!object.isDestroying() && object.activeInHierarchy() && entry.component->enabled())
      live_.push_back({i, object.layer()});
  }
}

void SceneRenderer::Collect(const World& world) {
  for (; scenesRead_ < world.loadedScenes().size(); ++scenesRead_) SortingLayers::Load(*world.loadedScenes()[scenesRead_]);
  Gather(world);
  List(world);
  ++frame_;
  if (!(ambient_ == tintAmbient_)) {
    tintAmbient_ = ambient_;
    for (Entry& entry : entries_) entry.tintColour = {std::nanf(""), 0, 0, 0};  // worked out again
  }
  items_.clear();
  cameras_.clear();
  std::uint32_t sequence = 0;
  for (std::size_t at = 0; at < live_.size(); ++at) {
    // Bound by fetching the objects and components from memory: ask for those
    // of an entry a little ahead while this one is read.
    if (at + kAhead < live_.size()) {
      const Entry& ahead = entries_[live_[at + kAhead].entry];
      __builtin_prefetch(&ahead.object->transform());
      const char* head = reinterpret_cast<const char*>(ahead.component);
      for (int line = 0; line < 3; ++line) __builtin_prefetch(head + 64 * line);
    }
    const Live live = live_[at];
    Entry& entry = entries_[live.entry];
    const SceneObject& object = *entry.object;
    const Kind kind = entry.kind;
    if (kind == Kind::Camera) {
      cameras_.push_back(const_cast<Camera*>(static_cast<const Camera*>(entry.component)));
      continue;
    }
    // Before its transform is read: many a paper-doll layer has nothing to show.
    if (kind == Kind::Sprite && !static_cast<const SpriteRenderer*>(entry.component)->sprite) continue;
    Item item{};
    item.sequence = sequence++;
    item.kind = kind;
    item.entry = &entry;
    item.objectLayer = live.objectLayer;
    const Transform& transform = object.transform();
    const std::uint64_t version = transform.changeVersion();
    const bool moved = version != entry.poseVersion;
    if (kind == Kind::Sprite) {
      auto* sprite = static_cast<const SpriteRenderer*>(entry.component);
      item.layer = entry.layer.IndexOf(sprite->sortingLayerName);
      item.order = sprite->sortingOrder;
      bool changed = moved || sprite->flipX != entry.flipX;
      entry.flipX = sprite->flipX;
      const Material& material = sprite->material;
      if (material.version() != entry.materialVersion) {
        entry.materialVersion = material.version();
        entry.look = LookOf(material);
        entry.tintColour = {std::nanf(""), 0, 0, 0};  // worked out again
        if (!(entry.look.hue == entry.hue)) entry.sprite = nullptr;  // and its texture
      }
      if (!(sprite->color == entry.tintColour)) {
        entry.tintColour = sprite->color;
        entry.drawn.tint = ToBytes(Multiply(Multiply(sprite->color, entry.look.tint), ambient_));
        changed = true;  // the look too, when the material changed
      }
      if (sprite->sprite != entry.sprite) {
        entry.sprite = sprite->sprite;
        entry.hue = entry.look.hue;
        entry.texture = context_.TextureOf(*sprite->sprite, entry.hue);
        entry.pivot = SpriteSheet::GeometryOf(*sprite->sprite).pivot;
        changed = true;
      }
      if (moved) {
        TakePose(entry, transform);
        entry.drawn.angle = -static_cast<double>(transform.rotation().eulerAngles().z);
      }
      if (changed) Work(entry);
      item.bounds = {entry.centre, {entry.reach, entry.reach, 0}};
    } else if (kind == Kind::Shape) {
      auto* drawable = static_cast<const Drawable*>(entry.component);
      item.layer = entry.layer.IndexOf(drawable->sortingLayerName);
      item.order = drawable->sortingOrder;
      mesh_.Clear();
      drawable->BuildMesh(mesh_);
      if (mesh_.vertices.empty()) continue;
      item.bounds = mesh_.bounds();
    } else {
      auto* text = static_cast<const TextLabel*>(entry.component);
      if (!texts_ || text->text.empty()) continue;
      item.layer = kTopLayer;
      item.order = 0;
      if (moved) TakePose(entry, transform);
      item.bounds = texts_->BoundsOf(*text, {entry.position, entry.scale});
    }
    // Taken only for what is drawn: one left out keeps its pose to be read when it is.
    if (moved) {
      entry.poseVersion = version;
      entry.group = GroupOf(object);
    }
    item.groupLayer = item.layer;
    item.groupOrder = item.order;
    if (entry.group != kNoGroup) {
      GroupState& group = groupStates_[entry.group];
      if (group.frame != frame_) {
        group.frame = frame_;
        group.layerIndex = group.layer.IndexOf(group.group->sortingLayerName);
        group.order = group.group->sortingOrder;
      }
      item.groupLayer = group.layerIndex;
      item.groupOrder = group.order;
    }
    items_.push_back(item);
  }
  const auto before = [this](std::uint32_t i, std::uint32_t j) {
    const Item &a = items_[i], &b = items_[j];
    if (a.groupLayer != b.groupLayer) return a.groupLayer < b.groupLayer;
    if (a.groupOrder != b.groupOrder) return a.groupOrder < b.groupOrder;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  };
  // No two items are equal in that order, so there is one sorted order: last
  // frame's, while it still holds, is the one a sort would give.
  if (order_.size() != items_.size()) {
    order_.resize(items_.size());
    std::iota(order_.begin(), order_.end(), std::uint32_t{0});
  }
  if (!std::is_sorted(order_.begin(), order_.end(), before)) std::sort(order_.begin(), order_.end(), before);
  Camera::SortForDrawing(cameras_);
}

void SceneRenderer::Draw(const World& world) {
  stats_ = {};
  const auto* settings = world.Find<RenderSettings>();
  ambient_ = settings ? settings->ambientLight : Color::white();
  context_.BeginFrame();
  Collect(world);
  for (Camera* camera : cameras_) {
    ++stats_.cameras;
    DrawCamera(*camera);
  }
}

void SceneRenderer::DrawCamera(const Camera& camera) {
  context_.BeginCamera(camera);
  ViewTransform view = ViewTransform::Of(camera);
  for (std::size_t at = 0; at < order_.size(); ++at) {
    // In drawing order the entries are far apart: the drawing of one ahead is asked for.
    if (at + kAhead < order_.size()) __builtin_prefetch(&items_[order_[at + kAhead]].entry->drawn);
    const Item& item = items_[order_[at]];
    if (!camera.Sees(item.objectLayer) || !Overlaps(item.bounds, view.view)) {
      ++stats_.culled;
      continue;
    }
    ++stats_.drawn;
    switch (item.kind) {
      case Kind::Sprite:
        DrawSprite(*item.entry, view);
        break;
      case Kind::Shape:
        mesh_.Clear();
        static_cast<const Drawable&>(*item.entry->component).BuildMesh(mesh_);
        context_.DrawMesh(mesh_, view);
        break;
      case Kind::Text:
        texts_->Draw(static_cast<const TextLabel&>(*item.entry->component), {item.entry->position, item.entry->scale},
                     view);
        break;
      case Kind::None:
      case Kind::Camera:
      case Kind::Group:
        break;  // never collected as items
    }
  }
  context_.EndCamera();
}

void SceneRenderer::DrawSprite(const Entry& entry, const ViewTransform& view) {
  const Drawn& drawn = entry.drawn;
  if (!drawn.texture) return;
  float width = drawn.size.x * view.scale;
  float height = drawn.size.y * view.scale;
  const float pivotX = drawn.pivot.x, pivotY = drawn.pivot.y;
  SDL_FPoint at = view.ToPixels(drawn.position);
  SDL_FRect dest{view.Snap(at.x - pivotX * width), view.Snap(at.y - pivotY * height), view.Snap(width),
                 view.Snap(height)};
  if (!std::isfinite(dest.x) || !std::isfinite(dest.y) || !std::isfinite(dest.w) || !std::isfinite(dest.h)) return;
  SDL_FPoint centre{pivotX * dest.w, pivotY * dest.h};
  const double angle = drawn.angle;
  const int flip = drawn.flip;
  const Color32 tint = drawn.tint;
  // The software renderer copies, scales and rotates into new surfaces for every
  // turned or flipped copy, and scales every plain one: sprites that are not
  // turned are drawn from copies at their size.
  const auto copy = [&](SDL_Texture* texture, Color32 mod) {
    if (angle == 0 && flip == 0) return context_.scaled().Copy(texture, drawn.source, dest, {mod.r, mod.g, mod.b, mod.a});
    context_.screen().Finish();
    SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(texture, mod.a);
    SDL_RenderCopyExF(context_.renderer(), texture, &drawn.source, &dest, angle, &centre,
                      static_cast<SDL_RendererFlip>(flip));
  };
  copy(drawn.texture, tint);
  if (!drawn.masked) return;
  const Look& look = entry.look;
  Color mask = look.mask;
  mask.a *= std::min(look.maskAmount, 1.0f) * (tint.a / 255.0f);
  Color32 overlay = ToBytes(mask);
  const TextureInfo& silhouette = context_.variants().Silhouette(*SpriteSheet::GeometryOf(*entry.sprite).file);
  if (!silhouette.texture || silhouette.placeholder) return;
  copy(silhouette.texture, overlay);
}

}  // namespace engine
