/*
 * Finds the Player component on the client's own network identity, or null while there is no
 * active client, no identity or no such component.
 */
#include "player/visuals/LocalPlayer.h"

#include "engine/scene/World.h"
#include "net/NetworkClient.h"
#include "net/NetworkIdentity.h"
#include "player/Player.h"

namespace kv {

Player* LocalPlayer(engine::World& world) {
  // Asked first, so that NetworkClient is fetched only from a world with an active client.
  if (!engine::NetworkClient::ActiveIn(world)) return nullptr;
  const engine::NetworkIdentity* identity = world.Get<engine::NetworkClient>().localPlayer();
  return identity ? identity->GetComponent<Player>() : nullptr;
}

}  // namespace kv
