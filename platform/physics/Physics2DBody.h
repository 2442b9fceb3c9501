#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <box2d/box2d.h>

#include "engine/math/Vector2.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;

// Inside the physics layer: the simulated body of one scene object that has an
// enabled collider or rigid body. Its type is the object's own rigid body's, or
// static without one. Without a rigid body the object's fixtures sit, placed in
// world coordinates, on a static body shared with other such objects (a host),
// so that the simulation's step walks a few hosts instead of every resting
// collider; such an object moves by having its fixtures made anew.
struct Physics2DBody {
  SceneObject* object = nullptr;
  b2Body* body = nullptr;
  // The host's place in the world's hosts while on one; -1 on a body of its own.
  int host = -1;
  Rigidbody2D* rigidbody = nullptr;  // the object's own, while enabled
  std::vector<Collider2D*> colliders;

  // Its place in the world's lists of bodies.
  std::size_t slot = 0;
  // The transform as last given to the simulation, to see when the game moved it.
  Vector2 position;
  float angle = 0;  // degrees about z
  Vector2 scale{1, 1};
  float z = 0;
  // The body as the simulation last left it, to see when the simulation moved it.
  b2Vec2 simulatedPosition{0, 0};
  float simulatedAngle = 0;  // radians

  std::optional<b2Vec2> velocityAfterMove;  // restored after a MovePosition step
};

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 ToVector2(b2Vec2 v) { return {v.x, v.y}; }
inline Collider2D& ColliderOf(b2Fixture& fixture) {
  return *reinterpret_cast<Collider2D*>(fixture.GetUserData().pointer);
}

// Each fixture carries its object's layer, so that a query's filter reads it
// without going to the collider and its object. Our contact filter ignores
// Box2D's collision categories, which leaves the filter's two 16-bit masks free to
// hold the layer's bit.
inline b2Filter LayerFilter(int layer) {
  const std::uint32_t bit = 1u << layer;
  b2Filter filter;
  filter.categoryBits = static_cast<uint16>(bit & 0xffffu);
  filter.maskBits = static_cast<uint16>(bit >> 16);
  return filter;
}
inline std::uint32_t LayerBitOf(const b2Fixture& fixture) {
  const b2Filter& filter = fixture.GetFilterData();
  return filter.categoryBits | static_cast<std::uint32_t>(filter.maskBits) << 16;
}

}  // namespace engine
