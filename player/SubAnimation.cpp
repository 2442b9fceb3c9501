#include "player/SubAnimation.h"

#include "core/entity/Entity.h"
#include "engine/assets/Fields.h"
#include "engine/presentation/SpriteRenderer.h"

namespace kv {

void SubAnimation::Start() { entity = GetComponentInParent<Entity>(); }

void SubAnimation::LateUpdate() {
  if (!renderer) return;
  if (Entity* owner = entity.get()) {
    const engine::Vector2 facing = owner->lookDirection;
    if (facing == engine::Vector2::down()) renderer->sortingOrder = layerDown;
    else if (facing == engine::Vector2::left()) renderer->sortingOrder = layerLeft;
    if (facing == engine::Vector2::right()) renderer->sortingOrder = layerRight;
    else if (facing == engine::Vector2::up()) renderer->sortingOrder = layerUp;
  }
  const engine::Sprite* shown = sourceAnimation ? sourceAnimation->sprite : nullptr;
  const engine::Sprite* match = nullptr;
  if (shown)
    for (const engine::Sprite* sprite : spritesToAnimate)
      if (sprite && sprite->name() == shown->name()) {
        match = sprite;
        break;
      }
  renderer->sprite = match;
}

void SubAnimation::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("sourceAnimation", sourceAnimation);
  visitor.Field("renderer", renderer);
  visitor.Field("spritesToAnimate", spritesToAnimate);
  visitor.Field("layerDown", layerDown);
  visitor.Field("layerLeft", layerLeft);
  visitor.Field("layerRight", layerRight);
  visitor.Field("layerUp", layerUp);
  visitor.Field("entity", entity);
}

}  // namespace kv
