/*
 * Turns a stored network id into the live object by a lookup in the world's table of spawned
 * objects.
 */
#include "net/NetworkObjectRef.h"

#include "engine/scene/World.h"
#include "net/NetworkIdentity.h"
#include "net/SpawnedObjects.h"

namespace engine {

NetworkObjectRef::NetworkObjectRef(const NetworkIdentity* identity) : netId(identity ? identity->netId() : 0) {}

NetworkIdentity* NetworkObjectRef::Resolve(const World& world) const {
  // Id 0 means none, so the table is not consulted; a world without a table also gives null.
  if (netId == 0) return nullptr;
  const SpawnedObjects* spawned = world.Find<SpawnedObjects>();
  return spawned ? spawned->Find(netId) : nullptr;
}

SceneObject* NetworkObjectRef::object(const World& world) const {
  NetworkIdentity* identity = Resolve(world);
  return identity ? &identity->sceneObject() : nullptr;
}

}  // namespace engine
