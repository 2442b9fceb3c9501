#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/scene/Layers.h"
#include "engine/math/Vector2.h"

namespace engine {
class Collider2D;
class World;
}  // namespace engine

namespace kv {

class Entity;

// The area queries of skills and their effects. They fill one preallocated
// collider buffer, so that a cast allocates no hit array; a span it returns is
// valid until the next query. The entity lists count each living thing once,
// however many of its colliders the area touches.
namespace SkillArea {

inline constexpr std::size_t kCapacity = 10000;

// The colliders on `layers` overlapping the circle, at most `capacity` of them.
std::span<engine::Collider2D* const> CollidersInCircle(engine::World& world, engine::Vector2 centre, float radius,
                                                       engine::LayerMask layers, std::size_t capacity = kCapacity);
// The living thing of a collider: on the collider's object or its nearest ancestor.
Entity* EntityOf(const engine::Collider2D& collider);
// The living things of the colliders, each once, in the colliders' order.
std::vector<Entity*> EntitiesOf(std::span<engine::Collider2D* const> colliders);

// The living things on the combat layers overlapping the circle, or the box
// (axis-aligned, centred on `centre`), each once.
std::vector<Entity*> EntitiesInCircle(engine::World& world, engine::Vector2 centre, float radius,
                                      std::size_t capacity = kCapacity);
std::vector<Entity*> EntitiesInBox(engine::World& world, engine::Vector2 centre, engine::Vector2 size);

// No static collider lies between the two points of that world.
bool InLineOfSight(engine::World& world, engine::Vector2 from, engine::Vector2 to);

}  // namespace SkillArea
}  // namespace kv
