#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/scene/Object.h"
#include "net/tls/TlsTransport.h"
#include "services/notifications/LoggedNotifications.h"

namespace engine {
class CurlHttpClient;
class SceneObject;
class WebContentPatcher;
class World;
}  // namespace engine

namespace kv {

// The client side of a client or host run: the outside services a desktop has
// (HTTPS, the content patcher, logged notifications), the start-up screens (the
// patcher scene, then the game scene; a host starts in the game scene), and the
// login's settings from the command line. It must outlive the world, whose
// screens call its services.
class ClientRun {
 public:
  ClientRun(const CommandLine& line, engine::TlsTransport& transport);
  ~ClientRun();
  ClientRun(const ClientRun&) = delete;
  ClientRun& operator=(const ClientRun&) = delete;

  // False, with the reason logged, when a scene is missing.
  bool Start(engine::World& world);
  // Once a frame: reports the client's connection as it comes and goes, and takes
  // an update when told to.
  void Check(engine::World& world);

  // The user's login name, reduced to the letters, digits and underscores an
  // account may hold; "player" when nothing is left.
  static std::string DefaultAccount();
  // The patcher's metadata on the web host that serves the server list.
  static std::string UpdateUrl(const std::string& serverList);

 private:
  bool LoadGame(engine::World& world);

  const CommandLine& line_;
  engine::TlsTransport& transport_;
  std::unique_ptr<engine::CurlHttpClient> http_;
  std::unique_ptr<engine::WebContentPatcher> patcher_;
  engine::LoggedNotifications notifications_;
  std::vector<engine::Ref<engine::SceneObject>> patcherScene_;
  bool wasConnected_ = false;
};

}  // namespace kv
