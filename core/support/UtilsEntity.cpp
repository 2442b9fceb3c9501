/*
 * Resolves a network id to an Entity through a network reference, in the given world or, without
 * one, the current world.
 */
#include "core/entity/Entity.h"
#include "core/support/Utils.h"
#include "engine/scene/World.h"
#include "net/NetworkObjectRef.h"

namespace kv {

Entity* Utils::GetEntityWithNetID(std::uint32_t p_NetID) {
  return GetEntityWithNetID(p_NetID, engine::World::Current());
}

Entity* Utils::GetEntityWithNetID(std::uint32_t p_NetID, const engine::World& world) {
  return engine::NetworkObjectRef(p_NetID).Get<Entity>(world);
}

}  // namespace kv
