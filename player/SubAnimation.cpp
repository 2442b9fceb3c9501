/*
 * Keeps a sprite layer in step with another renderer. Late in the frame it sets the layer's
 * sorting order from the entity's facing, then shows the sprite of its own list that has the same
 * name as the source's sprite. The name search runs only when the source sprite or the list has
 * changed.
 */
#include "player/SubAnimation.h"

#include "core/entity/Entity.h"
#include "engine/assets/Fields.h"
#include "engine/presentation/SpriteRenderer.h"

namespace kv {

// The lookup replaces whatever the entity field held before.
void SubAnimation::Start() { entity = GetComponentInParent<Entity>(); }

void SubAnimation::LateUpdate() {
  engine::SpriteRenderer* shownOn = renderer.get();
  if (!shownOn) return;
  // A facing that equals none of the four directions, or a missing entity, leaves the sorting
  // order as it was.
  if (Entity* owner = entity.get()) {
    const engine::Vector2 facing = owner->lookDirection;
    if (facing == engine::Vector2::down()) shownOn->sortingOrder = layerDown;
    else if (facing == engine::Vector2::left()) shownOn->sortingOrder = layerLeft;
    if (facing == engine::Vector2::right()) shownOn->sortingOrder = layerRight;
    else if (facing == engine::Vector2::up()) shownOn->sortingOrder = layerUp;
  }
  // Without a source, or without a sprite of that name in the list, the layer's sprite becomes
  // null rather than keeping the last frame.
  const engine::SpriteRenderer* source = sourceAnimation.get();
  shownOn->sprite = FrameFor(source ? source->sprite : nullptr);
}

const engine::Sprite* SubAnimation::FrameFor(const engine::Sprite* shown) {
  // A sprite's name is fixed, so the same sprite over the same list matches the same frame.
  if (shown == matchedShown_ && spritesToAnimate.writes() == matchedWrites_) return match_;
  // The first sprite of that name wins if the list holds several.
  match_ = nullptr;
  if (shown)
    for (const engine::Sprite* sprite : spritesToAnimate)
      if (sprite && sprite->name() == shown->name()) {
        match_ = sprite;
        break;
      }
  // The key is stored after a failed search as well, so a sprite without a counterpart is not
  // searched for again in every frame.
  matchedShown_ = shown;
  matchedWrites_ = spritesToAnimate.writes();
  return match_;
}

void SubAnimation::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("sourceAnimation", sourceAnimation);
  visitor.Field("renderer", renderer);
  spritesToAnimate.Field(visitor, "spritesToAnimate");
  visitor.Field("layerDown", layerDown);
  visitor.Field("layerLeft", layerLeft);
  visitor.Field("layerRight", layerRight);
  visitor.Field("layerUp", layerUp);
  visitor.Field("entity", entity);
}

}  // namespace kv
