#pragma once

#include <memory>

#include "app/CommandLine.h"
#include "net/tls/TlsTransport.h"
#include "server/StandInRun.h"

namespace engine {
class World;
}

namespace kv {

// The networking of a run over TCP with TLS: a server listens, a client connects
// to it, a host serves its own client in the same world as well as remote ones.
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
  // Once a frame: reports connections that came and went. False once a client
  // run has lost its server (or never reached it).
  bool Check();

 private:
  engine::World& world_;
  const CommandLine& line_;
  engine::TlsTransport& transport_;
  // The stand-in for the game server, in a server or host run.
  std::unique_ptr<StandInRun> standIn_;
  bool clientWasConnected_ = false;
};

}  // namespace kv
