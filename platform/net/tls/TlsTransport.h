#pragma once

#include <asio.hpp>
#include <asio/ssl.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/ThrottledLog.h"
#include "net/Transport.h"
#include "net/tls/TlsConnection.h"
#include "net/tls/TlsSettings.h"

namespace engine {

// TCP with TLS 1.3 (and nothing older): length-prefixed packets on one reliable,
// ordered stream per connection (every channel travels as channel 0), heartbeats,
// time-outs, a bounded send queue, a budget per server connection and Poll, and
// caps on connections. A client over a cap is told why (serverEvents.refusal)
// when there is room for that, and closed. The server raises the process's limit
// of open files as far as it goes and keeps its cap below it, with room for its
// own files; when accepting fails all the same, it backs off. Its warnings are
// throttled (see ThrottledLog), since peers can cause them. The client accepts a
// server only with a certificate that its trusted certificates vouch for and that
// names the host it dialled. The server, unless given a certificate, makes and
// keeps a local authority and certificate in the data folder (see Certificates).
//
// Events: connected when the handshake is done; then, exactly once, disconnected,
// after error when the end was not a clean close. A server connection whose
// handshake fails is only logged. A client gets disconnected once for every
// ClientConnect, whether it connected or not. Everything runs inside Poll; the
// transport must not be destroyed from within one of its callbacks, and what is
// still to be reported when it is destroyed is not reported.
class TlsTransport final : public Transport {
 public:
  explicit TlsTransport(TlsSettings settings = {});

  const TlsSettings& settings() const { return settings_; }

  // Listens on the settings' bind address and port.
  bool ServerStart();
  // address: an IP address to bind, or a host name (its IPv4 address, if it has
  // one); port 0 lets the system choose.
  bool ServerStart(const std::string& address, std::uint16_t port) override;
  bool ServerActive() const override { return acceptor_.is_open(); }
  // The port the server listens on; 0 when it does not.
  std::uint16_t ServerPort() const;
  bool ServerSend(int connectionId, std::span<const std::uint8_t> packet, int channel = 0) override;
  void ServerDisconnect(int connectionId) override;
  void ServerHoldBack(int connectionId, bool held) override;
  std::string ServerAddress(int connectionId) const override;
  // Stops listening and closes every connection.
  void ServerStop() override;

  // address: a host name or an IP address, which the server's certificate must name.
  // Ignored, with a warning, until the previous connection has reported disconnected.
  void ClientConnect(const std::string& address, std::uint16_t port) override;
  bool ClientConnected() const override { return client_ && client_->open(); }
  bool ClientSend(std::span<const std::uint8_t> packet, int channel = 0) override;
  void ClientDisconnect() override;

  void Poll() override;
  std::size_t MaxPacketSize() const override { return settings_.maxPacketSize; }

 private:
  struct ServerConnection {
    std::shared_ptr<TlsConnection> connection;
    std::string address;
  };

  std::optional<asio::ip::address> BindAddress(const std::string& address);
  bool Sendable(std::span<const std::uint8_t> packet) const;
  void Budget(TlsConnection& connection) const;
  void KeepBelowDescriptorLimit();
  void Accept();
  void AcceptLater();
  void Admit(asio::ip::tcp::socket socket);
  // Why there is no room for a client from the address; empty when there is.
  std::string NoRoomFor(const std::string& address) const;
  void Refuse(asio::ip::tcp::socket socket, const std::string& peer, const std::string& reason);
  TlsConnection::Events ServerConnectionEvents(int connectionId);
  void ServerConnectionEnded(int connectionId, const std::string& problem);
  TlsConnection::Events ClientConnectionEvents();
  void RunHandlers(TlsConnection::Clock::time_point until);
  void Retire(std::shared_ptr<TlsConnection> connection);

  TlsSettings settings_;
  asio::io_context context_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  asio::ip::tcp::acceptor acceptor_;
  asio::steady_timer acceptRetry_;
  std::chrono::milliseconds acceptBackoff_;
  // Sockets the server may hold at once, refused and leaving ones included.
  std::size_t socketLimit_ = SIZE_MAX;
  ThrottledLog acceptProblems_{0};
  // What peers can make it warn about as often as they like (refusals, dropped
  // connections), within Poll; a connection's messages have a log of their own.
  ThrottledLog peerLines_;
  std::unique_ptr<asio::ssl::context> serverTls_;
  std::unique_ptr<asio::ssl::context> clientTls_;
  std::map<int, ServerConnection> serverConnections_;
  int nextConnectionId_ = 1;
  std::shared_ptr<TlsConnection> client_;
  // On their way out: ended connections whose TLS close is under way, and
  // refused ones telling why.
  std::vector<std::shared_ptr<TlsConnection>> leaving_;
};

}  // namespace engine
