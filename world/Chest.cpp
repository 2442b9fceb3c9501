/*
 * Hands back the chest's current state on the server and visits needCast after Entity's fields.
 */
#include "world/Chest.h"

#include "engine/assets/Fields.h"

namespace kv {

EntityState Chest::UpdateServer() { return stateId(); }

void Chest::UpdateClient() {}

void Chest::Fields(engine::FieldVisitor& visitor) {
  Entity::Fields(visitor);
  visitor.Field("needCast", needCast);
}

}  // namespace kv
