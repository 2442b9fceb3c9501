/*
 * Keeps the game server in the world's GameServerSlot; In gives null both when the slot is absent
 * and when it is empty.
 */
#include "player/GameServer.h"

#include "engine/scene/World.h"

namespace kv {

GameServer* GameServer::In(const engine::World& world) {
  const GameServerSlot* slot = world.Find<GameServerSlot>();
  return slot ? slot->server.get() : nullptr;
}

void GameServer::Install(engine::World& world, std::unique_ptr<GameServer> server) {
  world.Get<GameServerSlot>().server = std::move(server);
}

}  // namespace kv
