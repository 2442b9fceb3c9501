#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// What a TLS transport is given at construction. Times are real (steady) time.
struct TlsSettings {
  // Where ServerStart() listens: an IP address or a host name; port 0 lets the
  // system choose (see ServerPort()).
  std::string bindAddress = "127.0.0.1";
  std::uint16_t port = 7777;

  // Where the server keeps the local certificate authority and its own certificate,
  // made on first start and reused later.
  std::filesystem::path dataFolder = DefaultDataFolder();
  // The server's certificate chain and private key (PEM). Empty: the ones made in
  // dataFolder. An empty keyFile with a certificateFile: the key is in that file.
  std::filesystem::path certificateFile;
  std::filesystem::path keyFile;
  // The certificates a client trusts (PEM). Empty: dataFolder's local authority.
  std::filesystem::path trustedCertificatesFile;

  // The largest packet either side sends or accepts.
  std::size_t maxPacketSize = 128 * 1024;
  // What one server connection may hand over in one Poll; the rest waits in its
  // socket, so a flood cannot hold up the others.
  std::size_t receivePacketsPerPoll = 64;
  std::size_t receiveBytesPerPoll = 64 * 1024;
  // Time one Poll may spend in the transport's own work (handshakes are the
  // dear part); what is left runs in the next Poll, so a crowd connecting at
  // once spreads over frames instead of stalling one.
  std::chrono::microseconds pollTimeBudget{8000};
  // Bytes waiting to go out on one connection; a peer that lets more pile up is dropped.
  std::size_t sendQueueLimit = 4 * 1024 * 1024;
  // Connections the server holds at once (handshakes included), in all and per remote address.
  std::size_t maxConnections = 1024;
  std::size_t maxConnectionsPerAddress = 16;

  std::chrono::milliseconds connectTimeout{5000};
  std::chrono::milliseconds handshakeTimeout{5000};
  // A connection that receives nothing for this long is dropped; heartbeats keep idle ones alive.
  std::chrono::milliseconds idleTimeout{15000};
  // A packet begun must come whole within this long, or the connection is dropped.
  std::chrono::milliseconds frameTimeout{10000};
  // An empty frame goes out when nothing else was sent for this long.
  std::chrono::milliseconds heartbeatInterval{3000};
  // How long a closing connection waits for the peer's TLS close before closing anyway.
  std::chrono::milliseconds closeTimeout{2000};

  // $XDG_DATA_HOME/korvanth, else $HOME/.local/share/korvanth.
  static std::filesystem::path DefaultDataFolder();
};

}  // namespace engine
