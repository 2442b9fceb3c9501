/*
 * Finds an entity by its network id, in the current world unless the caller names another.
 */
#include "core/Entity.h"
#include "core/Utils.h"
#include "platform/engine/World.h"
#include "platform/net/NetworkObjectRef.h"

namespace kv {

Entity* Utils::GetEntityWithNetID(std::uint32_t p_NetID) {
  return GetEntityWithNetID(p_NetID, engine::World::Current());
}

Entity* Utils::GetEntityWithNetID(std::uint32_t p_NetID, const engine::World& world) {
  // The reference is a temporary, built just for this lookup.
  return engine::NetworkObjectRef(p_NetID).Get<Entity>(world);
}

}  // namespace kv
