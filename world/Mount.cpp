/*
 * Keeps the mount's state as it is and visits Summonable's fields before its own
 * ownerFollowOffset.
 */
#include "world/Mount.h"

#include "engine/assets/Fields.h"

namespace kv {

EntityState Mount::UpdateServer() { return stateId(); }

void Mount::UpdateClient() {}

void Mount::Fields(engine::FieldVisitor& visitor) {
  Summonable::Fields(visitor);
  visitor.Field("ownerFollowOffset", ownerFollowOffset);
}

}  // namespace kv
