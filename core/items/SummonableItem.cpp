#include "core/items/SummonableItem.h"

#include "core/entity/Entity.h"
#include "engine/assets/Template.h"
#include "engine/scene/World.h"

namespace kv {

std::int32_t SummonableItem::CompanionHealthMax() const {
  if (companionHealthMax_) return *companionHealthMax_;
  std::int32_t health = 0;
  if (summonPrefab) {
    // A copy that never starts, in a world of its own: no life step runs, nobody sees it.
    engine::World scratch("companion health");
    engine::SceneObject& copy = summonPrefab->Build(scratch, nullptr);
    if (const Entity* companion = copy.GetComponent<Entity>()) health = companion->healthMax();
    scratch.DestroyImmediate(copy);
  }
  companionHealthMax_ = health;
  return health;
}

void SummonableItem::Fields(engine::FieldVisitor& visitor) {
  UsableItem::Fields(visitor);
  visitor.Field("summonPrefab", summonPrefab);
  visitor.Field("revivePrice", revivePrice);
  visitor.Field("removeItemIfDied", removeItemIfDied);
}

}  // namespace kv
