#include "player/visuals/HealthBar.h"

#include "core/entity/Entity.h"
#include "engine/assets/Fields.h"
#include "engine/scene/Transform.h"

namespace kv {

void HealthBar::Start() {
  if (!entity) entity = GetComponentInParent<Entity>();
}

void HealthBar::LateUpdate() {
  const Entity* owner = entity.get();
  if (!owner) return;
  // The synchronised share: a client's own maximum would add up the equipment each frame.
  const float share = static_cast<float>(owner->healthPct.get()) / 100.0f;
  // The fill is looked at only when there is something to show on it.
  if (share == shown_) return;
  engine::Transform* bar = fill.get();
  if (!bar) return;
  shown_ = share;
  const engine::Vector3 scale = bar->localScale();
  bar->localScale({share, scale.y, scale.z});
  // The fill keeps its left edge: its pivot is the bar's centre.
  const engine::Vector3 at = bar->localPosition();
  bar->localPosition({(share - 1) / 2, at.y, at.z});
}

void HealthBar::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("entity", entity);
  visitor.Field("fill", fill);
}

}  // namespace kv
