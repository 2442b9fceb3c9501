/*
 * Hands the configured velocity to the rigid body in Start, and does nothing when there is no
 * body.
 */
#include "player/DefaultVelocity.h"

#include "engine/assets/Fields.h"
#include "physics/Rigidbody2D.h"

namespace kv {

void DefaultVelocity::Start() {
  if (engine::Rigidbody2D* body = rigidBody.get()) body->velocity(velocity);
}

void DefaultVelocity::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("rigidBody", rigidBody);
  visitor.Field("velocity", velocity);
}

}  // namespace kv
