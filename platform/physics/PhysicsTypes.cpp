/*
 * Fills the type registry for the 2D physics components. The engine's types are registered first,
 * then Collider2D ahead of the three colliders that name it as their base, with Rigidbody2D
 * directly under Component.
 */
#include "physics/PhysicsTypes.h"

#include "engine/EngineTypes.h"
#include "engine/assets/Reflection.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/PolygonCollider2D.h"
#include "physics/Rigidbody2D.h"

namespace engine {

void RegisterPhysicsTypes() {
  RegisterEngineTypes();
  Types::Register<Collider2D, Component>("Collider2D");
  Types::Register<BoxCollider2D, Collider2D>("BoxCollider2D");
  Types::Register<CircleCollider2D, Collider2D>("CircleCollider2D");
  Types::Register<PolygonCollider2D, Collider2D>("PolygonCollider2D");
  Types::Register<Rigidbody2D, Component>("Rigidbody2D");
}

}  // namespace engine
