/*
 * Runs the physics overlap queries for skills and reduces the colliders they hit to distinct
 * entities. The queries all write into one static buffer without a lock, so they must not run at
 * the same time, and a collider span must be used up before the next query. The entity lists are
 * vectors of their own and outlast it.
 */
#include "core/skills/SkillArea.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "core/entity/Entity.h"
#include "core/support/Utils.h"
#include "engine/scene/World.h"
#include "physics/Collider2D.h"
#include "physics/Physics2DWorld.h"

namespace kv::SkillArea {
namespace {

std::array<engine::Collider2D*, kCapacity> buffer;

std::span<engine::Collider2D*> Buffer(std::size_t capacity) {
  // A capacity of 16 gives the first 16 slots; 20000 is cut to the buffer's 10000.
  return std::span(buffer).first(std::min(capacity, buffer.size()));
}

}  // namespace

std::span<engine::Collider2D* const> CollidersInCircle(engine::World& world, engine::Vector2 centre, float radius,
                                                       engine::LayerMask layers, std::size_t capacity) {
  const int count = world.Get<engine::Physics2DWorld>().OverlapCircle(centre, radius, Buffer(capacity), layers);
  // Slots past `count` may still hold pointers from an earlier query, so they are left out.
  return std::span(buffer).first(static_cast<std::size_t>(count));
}

Entity* EntityOf(const engine::Collider2D& collider) { return collider.GetComponentInParent<Entity>(); }

std::vector<Entity*> EntitiesOf(std::span<engine::Collider2D* const> colliders) {
  std::vector<Entity*> entities;
  std::unordered_set<const Entity*> seen;
  // The set only remembers who was seen and the vector keeps the order: colliders of A, B, A give
  // A, B. Colliders without an entity are dropped.
  for (const engine::Collider2D* collider : colliders)
    if (Entity* entity = EntityOf(*collider); entity && seen.insert(entity).second) entities.push_back(entity);
  return entities;
}

std::vector<Entity*> EntitiesInCircle(engine::World& world, engine::Vector2 centre, float radius,
                                      std::size_t capacity) {
  return EntitiesOf(CollidersInCircle(world, centre, radius, Utils::layerCombat(), capacity));
}

std::vector<Entity*> EntitiesInBox(engine::World& world, engine::Vector2 centre, engine::Vector2 size) {
  const int count =
      world.Get<engine::Physics2DWorld>().OverlapBox(centre, size, 0, Buffer(kCapacity), Utils::layerCombat());
  return EntitiesOf(std::span(buffer).first(static_cast<std::size_t>(count)));
}

bool InLineOfSight(engine::World& world, engine::Vector2 from, engine::Vector2 to) {
  // The helper takes just the two points, so the world is given through this scope, which must
  // live until the call returns.
  engine::World::Scope scope(world);
  return Utils::InLineofSight(from, to);
}

}  // namespace kv::SkillArea
