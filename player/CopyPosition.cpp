/*
 * Overwrites the flagged coordinates of its own position with the target's; without a target it
 * does nothing.
 */
#include "player/CopyPosition.h"

#include "engine/assets/Fields.h"
#include "engine/scene/Transform.h"

namespace kv {

void CopyPosition::Update() {
  const engine::Transform* source = target.get();
  if (!source) return;
  const engine::Vector3 from = source->position();
  // Starts from the object's own position, so an unflagged coordinate keeps its value.
  engine::Vector3 at = transform().position();
  if (x) at.x = from.x;
  if (y) at.y = from.y;
  if (z) at.z = from.z;
  transform().position(at);
}

void CopyPosition::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("x", x);
  visitor.Field("y", y);
  visitor.Field("z", z);
  visitor.Field("target", target);
}

}  // namespace kv
