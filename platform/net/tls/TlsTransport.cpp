/*
 * Runs a TLS 1.3 server and one client connection on a single io_context whose handlers run inside
 * Poll. An accepted socket goes through Admit into serverConnections_, or through Refuse, which
 * may keep it in leaving_ long enough to say farewell; the client's connection sits in client_. A
 * connection that reports its end is taken from its place and, if its socket is still closing,
 * moved to leaving_. Poll must go on being called after ServerStop or ClientDisconnect too, since
 * closing and the reports of it happen there.
 */
#include "net/tls/TlsTransport.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <limits>

#include "engine/runtime/Clock.h"
#include "engine/runtime/Log.h"
#include "net/tls/Certificates.h"
#include "net/tls/DescriptorLimit.h"

namespace engine {
namespace {

using asio::ip::tcp;

// A peer that floods cannot hold the main loop inside one Poll for long.
constexpr int kMaxHandlersPerPoll = 1000;
// Files the server keeps for itself beside its sockets: the event loop, the
// listening socket, logs, data files, preferences.
constexpr std::size_t kOwnDescriptors = 64;
// The wait after failed accepts doubles between these two: 50, 100, 200, 400, 800, then 1000 ms
// each time.
constexpr std::chrono::milliseconds kFirstAcceptBackoff{50};
constexpr std::chrono::milliseconds kLongestAcceptBackoff{1000};

// Serves the throttled logs; budgets and time-outs use TlsConnection::Clock instead.
double Now() { return SteadyClock::Shared().Now(); }

// Corrects settings that could not work, with a warning, before a connection copies them. The
// packet size comes first because the smallest send queue is derived from it.
TlsSettings Checked(TlsSettings settings) {
  constexpr std::size_t largestLength = std::numeric_limits<std::uint32_t>::max();
  if (settings.maxPacketSize > largestLength) {
    Log::Warning("TLS transport: maxPacketSize {} does not fit a length prefix; using {}", settings.maxPacketSize,
                 largestLength);
    settings.maxPacketSize = largestLength;
  }
  // A budget of nothing would never read again.
  for (std::size_t* budget : {&settings.receivePacketsPerPoll, &settings.receiveBytesPerPoll}) {
    if (*budget > 0) continue;
    Log::Warning("TLS transport: a receive budget of 0 would read nothing; using 1");
    *budget = 1;
  }
  // With the default packet size of 131072 this is 131076. A shorter queue would make Send drop
  // the connection over a packet of permitted size, even with nothing else waiting.
  std::size_t largestFrame = settings.maxPacketSize + FrameCodec::kHeaderSize;
  if (settings.sendQueueLimit < largestFrame) {
    Log::Warning("TLS transport: sendQueueLimit {} cannot hold the largest packet; using {}", settings.sendQueueLimit,
                 largestFrame);
    settings.sendQueueLimit = largestFrame;
  }
  return settings;
}

std::unique_ptr<asio::ssl::context> TlsOnly() {
  auto tls = std::make_unique<asio::ssl::context>(asio::ssl::context::tls);
  // The lowest and the highest version are the same, so a peer without TLS 1.3 fails in the
  // handshake.
  SSL_CTX_set_min_proto_version(tls->native_handle(), TLS1_3_VERSION);
  SSL_CTX_set_max_proto_version(tls->native_handle(), TLS1_3_VERSION);
  // A key file never asks for a password on the terminal.
  tls->set_password_callback([](std::size_t, asio::ssl::context::password_purpose) { return std::string(); });
  return tls;
}

// Returns null when the key or the certificate cannot be used, with the reason logged. Each step
// runs only if the one before it succeeded, so the log names the first problem, and the last step
// checks that the two files belong together.
std::unique_ptr<asio::ssl::context> ServerTls(const std::filesystem::path& certificateFile,
                                              const std::filesystem::path& keyFile) {
  if (!Certificates::KeyIsPrivate(keyFile)) return nullptr;
  auto tls = TlsOnly();
  // Sessions are never resumed.
  SSL_CTX_set_num_tickets(tls->native_handle(), 0);
  std::error_code error;
  bool usable = false;
  if (tls->use_certificate_chain_file(certificateFile.string(), error); error) {
    Log::Error("TLS server: cannot use the certificate {}: {}", certificateFile.string(), error.message());
  } else if (tls->use_private_key_file(keyFile.string(), asio::ssl::context::pem, error); error) {
    Log::Error("TLS server: cannot use the key {}: {}", keyFile.string(), error.message());
  } else if (SSL_CTX_check_private_key(tls->native_handle()) != 1) {
    Log::Error("TLS server: the key {} does not belong to the certificate {}", keyFile.string(),
               certificateFile.string());
  } else {
    usable = true;
  }
  // OpenSSL keeps its errors in a queue per thread; one left behind here could be taken for the
  // failure of a later, unrelated TLS operation.
  ERR_clear_error();
  return usable ? std::move(tls) : nullptr;
}

}  // namespace

// The work guard keeps context_ from stopping when it runs out of work. Without it a Poll with
// nothing pending would stop the context, and later handlers would not run until a restart.
TlsTransport::TlsTransport(TlsSettings settings)
    : settings_(Checked(std::move(settings))),
      work_(asio::make_work_guard(context_)),
      acceptor_(context_),
      acceptRetry_(context_),
      acceptBackoff_(kFirstAcceptBackoff) {}

bool TlsTransport::ServerStart() { return ServerStart(settings_.bindAddress, settings_.port); }

// An IPv4 address first: what a client dialling "localhost" is surest to try.
std::optional<asio::ip::address> TlsTransport::BindAddress(const std::string& address) {
  std::error_code error;
  asio::ip::address ip = asio::ip::make_address(address, error);
  if (!error) return ip;
  // This lookup is synchronous: a bind address given as a host name blocks ServerStart until the
  // resolver answers.
  tcp::resolver resolver(context_);
  tcp::resolver::results_type found = resolver.resolve(address, "", error);
  if (error || found.empty()) {
    Log::Error("TLS server: the bind address \"{}\" is neither an IP address nor a host name it can find{}", address,
               error ? ": " + error.message() : std::string());
    return std::nullopt;
  }
  auto v4 =
      std::find_if(found.begin(), found.end(), [](const auto& entry) { return entry.endpoint().address().is_v4(); });
  return (v4 != found.end() ? *v4 : *found.begin()).endpoint().address();
}

// The address, certificate and key are settled before the socket opens, and serverTls_ is replaced
// only once the port is listening. A start that fails therefore leaves no open acceptor behind,
// and a later call can try again.
bool TlsTransport::ServerStart(const std::string& address, std::uint16_t port) {
  if (ServerActive()) {
    Log::Warning("TLS server: already listening on port {}", ServerPort());
    return false;
  }
  std::optional<asio::ip::address> ip = BindAddress(address);
  if (!ip) return false;
  tcp::endpoint endpoint(*ip, port);
  std::error_code error;
  std::filesystem::path certificateFile = settings_.certificateFile;
  std::filesystem::path keyFile = settings_.keyFile.empty() ? certificateFile : settings_.keyFile;
  if (certificateFile.empty()) {
    if (!Certificates::EnsureLocal(settings_.dataFolder, {address, ip->to_string()})) return false;
    certificateFile = Certificates::ServerFile(settings_.dataFolder);
    keyFile = Certificates::ServerKeyFile(settings_.dataFolder);
  }
  std::unique_ptr<asio::ssl::context> tls = ServerTls(certificateFile, keyFile);
  if (!tls) return false;
  acceptor_.open(endpoint.protocol(), error);
  // Lets a restarted server bind while connections of its last run linger in TIME_WAIT. From here
  // on the first error sticks and skips the steps after it.
  if (!error) acceptor_.set_option(tcp::acceptor::reuse_address(true), error);
  if (!error) acceptor_.bind(endpoint, error);
  if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
  if (error) {
    std::error_code ignored;
    acceptor_.close(ignored);
    Log::Error("TLS server: cannot listen on {}:{}: {}", address, port, error.message());
    return false;
  }
  // Has to be set before Accept, because Admit and Refuse build connections on *serverTls_.
  serverTls_ = std::move(tls);
  KeepBelowDescriptorLimit();
  std::string where = ip->to_string() == address ? address : fmt::format("{} ({})", address, ip->to_string());
  Log::Info("TLS server: listening on {}:{}", where, ServerPort());
  Accept();
  return true;
}

// Splits the open files between the server's own needs, admitted connections and refused ones
// still being told why. With 1024 files, socketLimit_ is 1024 - 64 = 960 and the cap 960 - 60 =
// 900, so the default of 1024 connections becomes 900. With only 100 files, half are set aside: 50
// sockets and a cap of 47.
void TlsTransport::KeepBelowDescriptorLimit() {
  std::size_t files = DescriptorLimit::Raise();
  socketLimit_ = files - std::min(kOwnDescriptors, files / 2);
  // What is left beside the cap is for telling the clients over it why.
  std::size_t cap = socketLimit_ - std::max<std::size_t>(1, socketLimit_ / 16);
  if (settings_.maxConnections <= cap) return;
  Log::Warning("TLS server: holds {} connections at most, not {}: the process may open {} files", cap,
               settings_.maxConnections, files);
  settings_.maxConnections = cap;
}

std::uint16_t TlsTransport::ServerPort() const {
  std::error_code error;
  // Asked of the socket, not of the settings, so that port 0 yields the port the system chose; 0
  // is returned when nothing is bound.
  tcp::endpoint endpoint = acceptor_.local_endpoint(error);
  return error ? 0 : endpoint.port();
}

// Keeps one accept pending at a time: the handler starts the next one itself, either at once or
// through AcceptLater after an error. Once the acceptor is closed it returns without a new one,
// which ends the chain.
void TlsTransport::Accept() {
  acceptor_.async_accept([this](const std::error_code& error, tcp::socket socket) {
    if (error == asio::error::operation_aborted || !acceptor_.is_open()) return;
    if (error) {
      // Out of files, say: trying again at once would only spin.
      acceptProblems_.Write(LogLevel::Warning,
                            fmt::format("TLS server: cannot accept a connection: {}; trying again in {} ms",
                                        error.message(), acceptBackoff_.count()),
                            Now());
      AcceptLater();
      return;
    }
    // One success ends the run of failures, so the next one waits 50 ms again.
    acceptBackoff_ = kFirstAcceptBackoff;
    Admit(std::move(socket));
    Accept();
  });
}

void TlsTransport::AcceptLater() {
  acceptRetry_.expires_after(acceptBackoff_);
  acceptBackoff_ = std::min(acceptBackoff_ * 2, kLongestAcceptBackoff);
  acceptRetry_.async_wait([this](const std::error_code& error) {
    if (!error && acceptor_.is_open()) Accept();
  });
}

// Returns the reason to refuse, or an empty string when there is room. It counts what is in
// serverConnections_, handshakes included; connections in leaving_ do not count here but do in
// Refuse.
std::string TlsTransport::NoRoomFor(const std::string& address) const {
  if (serverConnections_.size() >= settings_.maxConnections)
    return fmt::format("the limit of {} connections is reached", settings_.maxConnections);
  // The address is compared without its port, so clients behind one shared address also share this
  // limit.
  auto fromAddress =
      static_cast<std::size_t>(std::count_if(serverConnections_.begin(), serverConnections_.end(),
                                             [&](const auto& entry) { return entry.second.address == address; }));
  if (fromAddress >= settings_.maxConnectionsPerAddress)
    return fmt::format("the limit of {} connections from {} is reached", settings_.maxConnectionsPerAddress, address);
  return {};
}

// A socket not kept closes as it goes out of scope.
void TlsTransport::Refuse(tcp::socket socket, const std::string& peer, const std::string& reason) {
  Log::Warning("TLS server: refused {}: {}", peer, reason);
  // A farewell needs a socket for a whole handshake. With a socketLimit_ of 960 and 900
  // connections admitted, up to 60 in leaving_ can get one; beyond that the socket is closed
  // without a word.
  if (!serverEvents.refusal || serverConnections_.size() + leaving_.size() >= socketLimit_) return;
  std::vector<std::uint8_t> farewell = serverEvents.refusal();
  if (farewell.empty() || farewell.size() > settings_.maxPacketSize) return;
  // The first two events may be empty, but `ended` is called without a check and so needs a
  // function, even one that does nothing.
  auto connection = std::make_shared<TlsConnection>(std::move(socket), *serverTls_, settings_,
                                                    fmt::format("refused connection from {}", peer),
                                                    TlsConnection::Events{{}, {}, [](const std::string&) {}});
  // Pending operations would keep the connection alive by themselves; it is listed here so that
  // Poll applies its time-outs.
  leaving_.push_back(connection);
  connection->Refuse(std::move(farewell));
}

void TlsTransport::Admit(tcp::socket socket) {
  std::error_code error;
  tcp::endpoint remote = socket.remote_endpoint(error);
  // A peer that has already gone leaves no remote address; the socket then closes on return and no
  // id is used up.
  if (error) return;
  std::string address = remote.address().to_string();
  std::string peer = fmt::format("{}:{}", address, remote.port());
  if (std::string reason = NoRoomFor(address); !reason.empty()) {
    Refuse(std::move(socket), peer, reason);
    return;
  }
  int id = nextConnectionId_++;
  auto connection = std::make_shared<TlsConnection>(std::move(socket), *serverTls_, settings_,
                                                    fmt::format("server connection {} from {}", id, peer),
                                                    ServerConnectionEvents(id));
  // Stored before the handshake, so that connections still shaking hands count towards both limits
  // and get their time-outs from Poll.
  serverConnections_.emplace(id, ServerConnection{connection, address});
  // Nothing is open yet, so this just stores the counts; without it the connection would read
  // without limit until the next Poll.
  Budget(*connection);
  connection->Accept();
}

// The callbacks capture the id and not the connection, since a shared_ptr to it inside its own
// events would keep it alive for good. serverEvents is looked at when an event fires, so handlers
// may be set or changed later.
TlsConnection::Events TlsTransport::ServerConnectionEvents(int connectionId) {
  return {
      .opened =
          [this, connectionId] {
            if (serverEvents.connected) serverEvents.connected(connectionId);
          },
      .packet =
          [this, connectionId](std::span<const std::uint8_t> packet) {
            if (serverEvents.data) serverEvents.data(connectionId, packet, 0);
          },
      .ended = [this, connectionId](const std::string& problem) { ServerConnectionEnded(connectionId, problem); },
  };
}

void TlsTransport::ServerConnectionEnded(int connectionId, const std::string& problem) {
  // The id is sure to be found: `ended` comes once for each connection, and it is this method that
  // erases the entry.
  auto entry = serverConnections_.find(connectionId);
  std::shared_ptr<TlsConnection> connection = std::move(entry->second.connection);
  serverConnections_.erase(entry);
  bool announced = connection->wasOpened();
  Retire(std::move(connection));
  // A connection that never finished its handshake ends silently, so `disconnected` is reported
  // only for ids that `connected` has named. The entry is gone by now, and a send to this id from
  // the callbacks returns false.
  if (!announced) return;
  if (!problem.empty() && serverEvents.error) serverEvents.error(connectionId, problem);
  if (serverEvents.disconnected) serverEvents.disconnected(connectionId);
}

bool TlsTransport::Sendable(std::span<const std::uint8_t> packet) const {
  // On the wire an empty packet is a heartbeat, which the receiving FrameCodec does not hand on,
  // so it would be lost without notice.
  if (packet.empty()) {
    Log::Warning("TLS transport: an empty packet is not sent");
    return false;
  }
  if (packet.size() > settings_.maxPacketSize) {
    Log::Error("TLS transport: a packet of {} bytes is over the limit of {} and is not sent", packet.size(),
               settings_.maxPacketSize);
    return false;
  }
  return true;
}

bool TlsTransport::ServerSend(int connectionId, std::span<const std::uint8_t> packet, int) {
  auto entry = serverConnections_.find(connectionId);
  // The id is looked up first, so a packet for a connection that is gone returns false without a
  // log line.
  return entry != serverConnections_.end() && Sendable(packet) && entry->second.connection->Send(packet);
}

void TlsTransport::ServerDisconnect(int connectionId) {
  if (auto entry = serverConnections_.find(connectionId); entry != serverConnections_.end())
    entry->second.connection->Close();
}

// Letting go starts no read by itself; the next Poll does, when it gives the connection a new
// budget.
void TlsTransport::ServerHoldBack(int connectionId, bool held) {
  if (auto entry = serverConnections_.find(connectionId); entry != serverConnections_.end())
    entry->second.connection->Hold(held);
}

void TlsTransport::Budget(TlsConnection& connection) const {
  connection.Budget(settings_.receivePacketsPerPoll, settings_.receiveBytesPerPoll);
}

std::string TlsTransport::ServerAddress(int connectionId) const {
  auto entry = serverConnections_.find(connectionId);
  return entry == serverConnections_.end() ? std::string() : entry->second.address;
}

void TlsTransport::ServerStop() {
  if (!ServerActive()) return;
  std::error_code ignored;
  acceptor_.close(ignored);
  acceptRetry_.cancel();
  // Close posts the report of the end instead of making it here, so the map does not change under
  // this loop. The entries go, and `disconnected` is called, in a later Poll.
  for (auto& [id, entry] : serverConnections_) entry.connection->Close();
  Log::Info("TLS server: stopped");
}

void TlsTransport::ClientConnect(const std::string& address, std::uint16_t port) {
  // client_ stays set until the end is reported from Poll, so connecting again right after
  // ClientDisconnect is ignored; wait for `disconnected`.
  if (client_) {
    Log::Warning("TLS client: the previous connection has not ended; ClientConnect to {}:{} ignored", address, port);
    return;
  }
  std::filesystem::path trusted = settings_.trustedCertificatesFile.empty()
                                      ? Certificates::AuthorityFile(settings_.dataFolder)
                                      : settings_.trustedCertificatesFile;
  clientTls_ = TlsOnly();
  // Without this the client would complete the handshake with a server whose certificate fails the
  // check.
  clientTls_->set_verify_mode(asio::ssl::verify_peer);
  std::error_code error;
  clientTls_->load_verify_file(trusted.string(), error);
  ERR_clear_error();
  // Made even when the trusted certificates could not be read, so that this failure reaches the
  // owner like others do, through `error` and `disconnected` in a Poll.
  client_ = std::make_shared<TlsConnection>(tcp::socket(context_), *clientTls_, settings_,
                                            fmt::format("client connection to {}:{}", address, port),
                                            ClientConnectionEvents());
  if (error) {
    client_->Drop(fmt::format("cannot read the trusted certificates {}: {}", trusted.string(), error.message()));
  } else {
    client_->Connect(address, port);
  }
}

TlsConnection::Events TlsTransport::ClientConnectionEvents() {
  return {
      .opened =
          [this] {
            if (clientEvents.connected) clientEvents.connected();
          },
      .packet =
          [this](std::span<const std::uint8_t> packet) {
            if (clientEvents.data) clientEvents.data(packet, 0);
          },
      .ended =
          [this](const std::string& problem) {
            // Empties client_ before the callbacks, so that they may call ClientConnect again. The
            // posted handler still holds the connection, and with it this very function. Unlike on
            // the server, `disconnected` follows even when `connected` never came.
            Retire(std::move(client_));
            if (!problem.empty() && clientEvents.error) clientEvents.error(problem);
            if (clientEvents.disconnected) clientEvents.disconnected();
          },
  };
}

bool TlsTransport::ClientSend(std::span<const std::uint8_t> packet, int) {
  return client_ && Sendable(packet) && client_->Send(packet);
}

void TlsTransport::ClientDisconnect() {
  if (client_) client_->Close();
}

void TlsTransport::Retire(std::shared_ptr<TlsConnection> connection) {
  if (!connection->closed()) leaving_.push_back(std::move(connection));
}

// Tries at least one handler even when the time is already up, so each round makes progress. The
// clock is read between handlers, so a slow one can overrun by its own length.
void TlsTransport::RunHandlers(TlsConnection::Clock::time_point until) {
  for (int i = 0; i < kMaxHandlersPerPoll && (i == 0 || TlsConnection::Clock::now() < until) && context_.poll_one() > 0; ++i) {
  }
}

void TlsTransport::Poll() {
  ThrottledLog::Scope throttled(peerLines_, Now());
  // With the default of 8000 microseconds, the second round below still gets at least 1000 from
  // the time-out check on, even when the first has used up everything.
  const TlsConnection::Clock::time_point until = TlsConnection::Clock::now() + settings_.pollTimeBudget;
  // Each server connection gets a new budget, and hands over what it kept from
  // the last Poll first. A callback may end connections: ids are looked up again.
  std::vector<int> ids;
  for (const auto& [id, entry] : serverConnections_) ids.push_back(id);
  for (int id : ids)
    if (auto entry = serverConnections_.find(id); entry != serverConnections_.end()) Budget(*entry->second.connection);
  // Time-outs are judged after what arrived was read, so a long frame does not
  // count as silence; what they end is reported within the same Poll.
  RunHandlers(until);
  TlsConnection::Clock::time_point now = TlsConnection::Clock::now();
  // Looping over the map directly works here: CheckTime posts the endings it causes, and the
  // entries are erased in the round of handlers that follows.
  for (auto& [id, entry] : serverConnections_) entry.connection->CheckTime(now);
  if (client_) client_->CheckTime(now);
  for (const auto& connection : leaving_) connection->CheckTime(now);
  // Drops just this list's reference; handlers still queued for a closed connection hold their
  // own.
  std::erase_if(leaving_, [](const auto& connection) { return connection->closed(); });
  // What the time-outs ended is reported now even when the budget is spent.
  RunHandlers(std::max(until, now + settings_.pollTimeBudget / 8));
  // What was held back comes out within a second or so, even when nothing follows.
  peerLines_.Flush(Now());
  acceptProblems_.Flush(Now());
}

}  // namespace engine
