#include "player/GameServer.h"

#include "engine/scene/World.h"

namespace kv {
namespace {

// The world's slot for its game server.
struct InstalledGameServer {
  explicit InstalledGameServer(engine::World&) {}
  std::unique_ptr<GameServer> server;
};

}  // namespace

GameServer* GameServer::In(const engine::World& world) {
  const InstalledGameServer* installed = world.Find<InstalledGameServer>();
  return installed ? installed->server.get() : nullptr;
}

void GameServer::Install(engine::World& world, std::unique_ptr<GameServer> server) {
  world.Get<InstalledGameServer>().server = std::move(server);
}

}  // namespace kv
