#include "app/NetworkRun.h"

#include "connection/ErrorMsg.h"
#include "engine/assets/Resources.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "net/NetworkClient.h"
#include "net/NetworkConnection.h"
#include "net/NetworkServer.h"
#include "server/StandInServer.h"

namespace kv {

using engine::Log;

engine::TlsSettings NetworkRun::Settings(const CommandLine& line) {
  engine::TlsSettings settings;
  settings.bindAddress = line.address;
  settings.port = line.port;
  // An empty option leaves the default of TlsSettings in place.
  if (!line.dataFolder.empty()) settings.dataFolder = line.dataFolder;
  if (!line.trust.empty()) settings.trustedCertificatesFile = line.trust;
  return settings;
}

// Only references are kept, and the destructor still looks into the world, so the world and the
// command line must outlive this object.
NetworkRun::NetworkRun(engine::World& world, engine::TlsTransport& transport, const CommandLine& line)
    : world_(world), line_(line), transport_(transport) {}

NetworkRun::~NetworkRun() {
  if (standIn_) standIn_->Stop();  // saves the players while they are there
  if (auto* client = world_.Find<engine::NetworkClient>()) client->Disconnect();
  if (auto* server = world_.Find<engine::NetworkServer>()) server->Stop();
}

bool NetworkRun::Start() {
  if (line_.mode == RunMode::Server || line_.mode == RunMode::Host) {
    auto& server = world_.Get<engine::NetworkServer>();
    StandInServer::InstallIn(world_);
    server.hooks.connected = [](engine::NetworkConnection& connection) {
      Log::Info("server: connection {} from {} is in", connection.connectionId(), connection.address());
    };
    // The capture copies the handler already in place before the assignment replaces it, so it
    // still runs after the log line; an empty one is skipped.
    server.hooks.disconnected = [previous = server.hooks.disconnected](engine::NetworkConnection& connection) {
      Log::Info("server: connection {} from {} is gone", connection.connectionId(), connection.address());
      if (previous) previous(connection);
    };
    server.FullServerMessage(ErrorMsg{"Server is full", true});
    if (!server.Listen(transport_, line_.address, line_.port)) {
      Log::Error("server: cannot listen on {}:{}; the run stops", line_.address, line_.port);
      return false;
    }
    Log::Info("server: listening on {}:{} (TLS)", line_.address, transport_.ServerPort());
    WebHostSettings web;
    web.bindAddress = web.publicHost = web.serverAddress = line_.address;
    web.port = line_.webPort;
    // Taken from the transport, since the command line's folder may be empty.
    web.dataFolder = transport_.settings().dataFolder;
    web.resources = engine::Resources::root();
    web.serverPort = transport_.ServerPort();
    web.updateStatus = line_.updateStatus;
    web.releaseNotes = line_.releaseNotes;
    web.patchFiles = line_.patchFiles;
    standIn_ = std::make_unique<StandInRun>(world_, web);
    if (!standIn_->Start()) return false;
    if (line_.mode == RunMode::Host) world_.Get<engine::NetworkClient>().ConnectHost();
  }
  // A client connects from its login screen, to the server it chooses there.
  return true;
}

}  // namespace kv
