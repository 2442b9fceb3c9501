#pragma once

#include <filesystem>
#include <memory>

#include "engine/scene/Object.h"
#include "server/web/WebHost.h"

namespace engine {
class World;
}

namespace kv {

class LobbyServer;
class WebHost;

// The stand-in for the game server outside the game in a server or host run:
// the world's scene with its network manager (loaded when the world has none),
// the lobby over the accounts database in the data folder, and the web host.
class StandInRun {
 public:
  // `web.dataFolder` is also where the database is kept.
  StandInRun(engine::World& world, WebHostSettings web);
  ~StandInRun();
  StandInRun(const StandInRun&) = delete;
  StandInRun& operator=(const StandInRun&) = delete;

  // After the world's server listens. False, with the reason logged (a database
  // that cannot be used, a web host that cannot serve), when the run must stop.
  bool Start();
  // Saves every player; the run calls it before its server stops.
  void Stop();

  static std::filesystem::path DatabaseFile(const std::filesystem::path& dataFolder);

 private:
  engine::World& world_;
  WebHostSettings settings_;
  engine::Ref<LobbyServer> lobby_;
  std::unique_ptr<WebHost> web_;
};

}  // namespace kv
