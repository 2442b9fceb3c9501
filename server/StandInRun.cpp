/*
 * Brings the server side up in a fixed order and takes it down again. Start finds or loads a
 * network manager, adds the ground, opens the database for a lobby on the manager's object, and
 * starts the web host last; a step that fails ends it with false. Stop also runs from the
 * destructor, so it checks both pointers and works after a Start that got only part of the way.
 */
#include "server/StandInRun.h"

#include <stdexcept>

#include "connection/NetworkManagerMMO.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "server/accounts/AccountDatabase.h"
#include "server/accounts/IdentityCheck.h"
#include "server/lobby/LobbyServer.h"

namespace kv {

using engine::Log;

StandInRun::StandInRun(engine::World& world, WebHostSettings web) : world_(world), settings_(std::move(web)) {}

StandInRun::~StandInRun() { Stop(); }

std::filesystem::path StandInRun::DatabaseFile(const std::filesystem::path& dataFolder) {
  return dataFolder / "korvanth.db";
}

bool StandInRun::Start() {
  engine::World::Scope scope(world_);
  auto* manager = world_.FindObjectOfType<NetworkManagerMMO>();
  if (!manager) {
    const auto* scene = engine::Resources::Load<engine::Scene>("Scenes/World");
    if (!scene) {
      Log::Error("server: no scene Scenes/World in {}", engine::Resources::root().string());
      return false;
    }
    world_.LoadScene(*scene);
    manager = world_.FindObjectOfType<NetworkManagerMMO>();
  }
  if (!manager) {
    Log::Error("server: the scene has no NetworkManagerMMO");
    return false;
  }
  // The ground the players walk on, in a host too (whose manager comes with its screens).
  const auto* ground = engine::Resources::Load<engine::Scene>("Scenes/Ground");
  if (!ground) {
    Log::Error("server: no scene Scenes/Ground in {}", engine::Resources::root().string());
    return false;
  }
  world_.LoadScene(*ground);
  try {
    // Opened before the lobby is added, so a file that cannot be used throws while the manager's
    // object is still unchanged.
    auto database = std::make_unique<AccountDatabase>(DatabaseFile(settings_.dataFolder));
    LobbyServer& lobby = manager->sceneObject().AddComponent<LobbyServer>();
    lobby_ = &lobby;
    lobby.Open(std::move(database), std::make_unique<UnverifiableTokens>());
    web_ = std::make_unique<WebHost>(settings_);
  } catch (const std::exception& error) {
    Log::Error("server: {}; the run stops", error.what());
    return false;
  }
  return web_->Start();
}

// Neither pointer is cleared, so a second call, as from the destructor, repeats the stop and the
// save.
void StandInRun::Stop() {
  if (web_) web_->Stop();
  if (LobbyServer* lobby = lobby_.get()) lobby->SaveAll();
}

}  // namespace kv
