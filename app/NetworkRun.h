#pragma once

#include <memory>

#include "app/CommandLine.h"
#include "net/tls/TlsTransport.h"
#include "server/StandInRun.h"

namespace engine {
class World;
}

namespace kv {

// The networking of a run over TCP with TLS: a server listens, a host serves its
// own client in the same world as well as remote ones. A client's login screen
// connects it.
// The transport must outlive the world, whose server and client hold on to it.
class NetworkRun {
 public:
  // The transport's settings as the command line gives them.
  static engine::TlsSettings Settings(const CommandLine& line);

  NetworkRun(engine::World& world, engine::TlsTransport& transport, const CommandLine& line);
  ~NetworkRun();
  NetworkRun(const NetworkRun&) = delete;
  NetworkRun& operator=(const NetworkRun&) = delete;

  // False, with the reason logged, when the server cannot listen.
  bool Start();

 private:
  engine::World& world_;
  const CommandLine& line_;
  engine::TlsTransport& transport_;
  // The stand-in for the game server, in a server or host run.
  std::unique_ptr<StandInRun> standIn_;
};

}  // namespace kv
