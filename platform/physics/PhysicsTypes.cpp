#include "platform/physics/PhysicsTypes.h"

#include "platform/engine/EngineTypes.h"
#include "platform/engine/Reflection.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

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
