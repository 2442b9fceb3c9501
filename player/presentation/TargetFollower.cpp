/*
 * Keeps an object on its target and destroys it once the link to the local player no longer holds.
 * Update ends it at once when either side is missing or has no health; otherwise it compares both
 * positions with the cached ones and calls CheckDistance, which casts the ray, only for a side
 * that has moved.
 */
#include "player/presentation/TargetFollower.h"

#include <span>

#include "core/entity/Entity.h"
#include "engine/assets/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "physics/Collider2D.h"
#include "physics/Physics2D.h"
#include "player/Player.h"
#include "player/visuals/LocalPlayer.h"

namespace kv {

void TargetFollower::Update() {
  const Entity* aimed = target.get();
  const Player* player = LocalPlayer(world());
  if (!aimed || aimed->health() <= 0 || !player || player->health() <= 0) {
    world().Destroy(sceneObject());
    return;
  }
  if (const engine::Vector3 at = player->transform().position(); at != cachePositionPlayer) {
    cachePositionPlayer = at;
    CheckDistance();
  }
  // The check for the player's move may just have destroyed this object, so it must not be moved
  // or checked again.
  if (sceneObject().isDestroying()) return;
  if (const engine::Vector3 at = aimed->transform().position(); at != cachePosition) {
    transform().position(at);
    cachePosition = at;
    CheckDistance();
  }
}

void TargetFollower::CheckDistance() {
  const Entity* aimed = target.get();
  const Player* player = LocalPlayer(world());
  if (!aimed || !player || sceneObject().isDestroying()) return;
  const engine::Vector3 from3 = player->transform().position(), to3 = aimed->transform().position();
  const engine::Vector2 from{from3.x, from3.y}, to{to3.x, to3.y};
  const float distance = engine::Vector2::Distance(from, to);
  // The ray ends at the target, so a wall behind it does not count. At distance 0 there is no
  // direction to divide out, hence no cast and no hits.
  const int hits = distance > 0 ? engine::Physics2D::RaycastNonAlloc(from, (to - from) / distance,
                                                                     std::span(raycastnonaloc), distance)
                                : 0;
  bool blocked = false;
  // Hits on objects that are not static are passed over; the first static one settles it.
  for (int i = 0; i < hits && !blocked; ++i)
    blocked = raycastnonaloc[i].collider && raycastnonaloc[i].collider->sceneObject().isStatic();
  if (blocked || distance > distanceMax) world().Destroy(sceneObject());
}

void TargetFollower::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("target", target);
  visitor.Field("distanceMax", distanceMax);
}

}  // namespace kv
