/*
 * Moves a connection along its states by a chain of asio handlers, each holding a shared_ptr to
 * it. Received bytes wait in readBuffer_ until HandOver feeds them to frames_ as far as the budget
 * allows; the next Read follows once the buffer is used up. Outgoing frames gather in pending_ and
 * leave one write at a time through writing_. There are no timers here: time-outs and heartbeats
 * depend on the owner calling CheckTime. Nothing is locked, so calls and handlers belong on one
 * thread.
 */
#include "net/tls/TlsConnection.h"

#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include "engine/runtime/Log.h"

namespace engine {
namespace {

std::string Seconds(std::chrono::milliseconds duration) { return fmt::format("{:.1f} s", duration.count() / 1000.0); }

}  // namespace

TlsConnection::TlsConnection(asio::ip::tcp::socket socket, asio::ssl::context& tls, const TlsSettings& settings,
                             std::string name, Events events)
    : stream_(std::move(socket), tls),
      resolver_(stream_.get_executor()),
      settings_(settings),
      name_(std::move(name)),
      events_(std::move(events)),
      frames_(settings.maxPacketSize) {}

void TlsConnection::Accept() { Handshake(asio::ssl::stream_base::server); }

void TlsConnection::Refuse(std::vector<std::uint8_t> farewell) {
  farewell_ = std::move(farewell);
  Accept();
}

void TlsConnection::Connect(const std::string& host, std::uint16_t port) {
  // This deadline covers the name lookup and the TCP connect together. Handshake then sets its
  // own, so with the defaults of 5 s each a client may take nearly 10 s to open.
  deadline_ = Clock::now() + settings_.connectTimeout;
  if (!ExpectServerName(host)) {
    Drop(fmt::format("cannot check a certificate against the host \"{}\"", host));
    return;
  }
  resolver_.async_resolve(host, std::to_string(port),
                          [self = shared_from_this()](const std::error_code& error,
                                                      const asio::ip::tcp::resolver::results_type& endpoints) {
                            self->Resolved(error, endpoints);
                          });
}

void TlsConnection::Resolved(const std::error_code& error, const asio::ip::tcp::resolver::results_type& endpoints) {
  // The connection may have ended while the lookup ran; a result already queued still arrives
  // after the cancel.
  if (state_ != State::Connecting) return;
  if (error) {
    Drop(fmt::format("cannot resolve the host: {}", error.message()));
    return;
  }
  asio::async_connect(stream_.next_layer(), endpoints,
                      [self = shared_from_this()](const std::error_code& outcome, const asio::ip::tcp::endpoint&) {
                        self->Connected(outcome);
                      });
}

void TlsConnection::Connected(const std::error_code& error) {
  if (state_ != State::Connecting) return;
  if (error) {
    Drop(fmt::format("cannot connect: {}", error.message()));
    return;
  }
  Handshake(asio::ssl::stream_base::client);
}

// Sets what the handshake will check, so it has to run first. The C calls stop at a NUL, so a host
// holding one would be checked only in part. An IP address is matched against the certificate's
// addresses and sends no SNI; a name gets both SNI and the name check.
bool TlsConnection::ExpectServerName(const std::string& host) {
  if (host.empty() || host.find('\0') != std::string::npos) return false;
  SSL* ssl = stream_.native_handle();
  std::error_code notAddress;
  asio::ip::make_address(host, notAddress);
  if (!notAddress) return X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str()) == 1;
  return SSL_set_tlsext_host_name(ssl, host.c_str()) == 1 && SSL_set1_host(ssl, host.c_str()) == 1;
}

void TlsConnection::Handshake(asio::ssl::stream_base::handshake_type side) {
  state_ = State::Handshaking;
  deadline_ = Clock::now() + settings_.handshakeTimeout;
  stream_.async_handshake(side, [self = shared_from_this()](const std::error_code& error) { self->Handshaken(error); });
}

void TlsConnection::Handshaken(const std::error_code& error) {
  if (state_ != State::Handshaking) return;
  if (error) {
    Drop(HandshakeProblem(error));
    return;
  }
  state_ = State::Open;
  lastReceived_ = lastSent_ = Clock::now();
  // For a refused client, Close waits for the write that Send began, and wasOpened_ stays false.
  if (!farewell_.empty()) {
    Send(farewell_);
    Close();
    return;
  }
  wasOpened_ = true;
  if (events_.opened) events_.opened();
  HandOver();
}

std::string TlsConnection::HandshakeProblem(const std::error_code& error) {
  // OpenSSL keeps the outcome of the certificate check, a name mismatch included, apart from the
  // handshake error, so it is asked first for the more telling reason.
  long verification = SSL_get_verify_result(stream_.native_handle());
  if (verification != X509_V_OK)
    return fmt::format("TLS handshake refused: the server's certificate is not trusted ({})",
                       X509_verify_cert_error_string(verification));
  return fmt::format("TLS handshake failed: {}", error.message());
}

void TlsConnection::Read() {
  reading_ = true;
  stream_.async_read_some(
      asio::buffer(readBuffer_),
      [self = shared_from_this()](const std::error_code& error, std::size_t size) { self->Received(error, size); });
}

void TlsConnection::Received(const std::error_code& error, std::size_t size) {
  reading_ = false;
  // A closing connection reads no more; its shutdown takes the peer's close.
  if (state_ != State::Open) return;
  // The peer's TLS close arrives as eof and ends cleanly; a stream cut off without one comes as
  // another error and is dropped.
  if (error == asio::error::eof) {
    Close();
    return;
  }
  if (error) {
    Drop(fmt::format("connection lost: {}", error.message()));
    return;
  }
  lastReceived_ = Clock::now();
  readFrom_ = 0;
  readTo_ = size;
  HandOver();
}

// With the default budget of 65536 bytes, four full reads of 16384 bring bytesLeft_ to 0, and no
// fifth read starts until Budget is called. Bytes not taken stay in the buffer, and Read must not
// overwrite them.
void TlsConnection::HandOver() {
  if (state_ != State::Open) return;
  if (readFrom_ < readTo_ && CanHandOver()) {
    const bool wasMidFrame = frames_.midFrame();
    bool handed = false;
    std::size_t offered = std::min(readTo_ - readFrom_, bytesLeft_);
    std::size_t taken = frames_.Feed(std::span<const std::uint8_t>(readBuffer_.data() + readFrom_, offered),
                                     [this, &handed](std::span<const std::uint8_t> packet) {
                                       handed = true;
                                       --packetsLeft_;
                                       if (events_.packet) events_.packet(packet);
                                       // The callback may have closed or held this connection, so
                                       // both are looked at again after each packet.
                                       return state_ == State::Open && CanHandOver();
                                     });
    readFrom_ += taken;
    bytesLeft_ -= taken;
    if (frames_.refused()) {
      Drop(fmt::format("a packet length of {} bytes is over the limit of {}", frames_.refusedLength(),
                       settings_.maxPacketSize));
      return;
    }
    if (state_ != State::Open) return;
    // The frame's clock starts when none was begun before or a packet was finished in this round.
    // More bytes of the same frame do not restart it.
    if (frames_.midFrame() && (handed || !wasMidFrame)) frameStarted_ = Clock::now();
  }
  if (readFrom_ == readTo_ && !reading_ && CanHandOver()) Read();
}

void TlsConnection::Budget(std::size_t packets, std::size_t bytes) {
  packetsLeft_ = packets;
  bytesLeft_ = bytes;
  HandOver();
}

bool TlsConnection::Send(std::span<const std::uint8_t> packet) {
  if (state_ != State::Open) return false;
  // The limit counts the write in flight and the header too: a packet of 100 bytes needs room for
  // 104.
  if (pending_.size() + writing_.size() + FrameCodec::kHeaderSize + packet.size() > settings_.sendQueueLimit) {
    Drop(fmt::format("more than {} bytes wait to be sent; the peer does not keep up", settings_.sendQueueLimit));
    return false;
  }
  FrameCodec::Append(pending_, packet);
  if (writing_.empty()) Write();
  return true;
}

// Called only while writing_ is empty, so the swap leaves pending_ empty. The buffer in flight
// must not change before Written, which is why new frames go to pending_.
void TlsConnection::Write() {
  writing_.swap(pending_);
  lastSent_ = Clock::now();
  asio::async_write(stream_, asio::buffer(writing_),
                    [self = shared_from_this()](const std::error_code& error, std::size_t) { self->Written(error); });
}

void TlsConnection::Written(const std::error_code& error) {
  writing_.clear();
  if (state_ == State::Closed) return;
  if (error) {
    Drop(fmt::format("cannot send: {}", error.message()));
    return;
  }
  if (!pending_.empty()) {
    Write();
  } else if (state_ == State::Closing) {
    Shutdown();
  }
}

void TlsConnection::Close() {
  switch (state_) {
    case State::Connecting:
    case State::Handshaking:
      Report({});
      CloseSocket();
      break;
    case State::Open:
      Report({});
      state_ = State::Closing;
      deadline_ = Clock::now() + settings_.closeTimeout;
      // With a write in flight, Written starts the shutdown instead, once pending_ has drained as
      // well.
      if (writing_.empty()) Shutdown();
      break;
    case State::Closing:
    case State::Closed:
      break;
  }
}

void TlsConnection::Shutdown() {
  stream_.async_shutdown([self = shared_from_this()](const std::error_code&) { self->CloseSocket(); });
}

void TlsConnection::Drop(const std::string& problem) {
  // In Closing the end was reported already, so a failure there just closes the socket; this keeps
  // `ended` to a single call.
  if (state_ != State::Closing && state_ != State::Closed) {
    Log::Warning("TLS {}: {}", name_, problem);
    Report(problem);
  }
  CloseSocket();
}

void TlsConnection::CheckTime(Clock::time_point now) {
  switch (state_) {
    case State::Connecting:
      if (now >= deadline_) Drop(fmt::format("no connection within {}", Seconds(settings_.connectTimeout)));
      break;
    case State::Handshaking:
      if (now >= deadline_) Drop(fmt::format("no TLS handshake within {}", Seconds(settings_.handshakeTimeout)));
      break;
    case State::Open:
      // While it does not read, the silence is its own, not the peer's.
      if (!reading_) lastReceived_ = frameStarted_ = now;
      if (now - lastReceived_ >= settings_.idleTimeout) {
        Drop(fmt::format("nothing received for {}", Seconds(settings_.idleTimeout)));
      } else if (frames_.midFrame() && now - frameStarted_ >= settings_.frameTimeout) {
        // However slowly the rest trickles in.
        Drop(fmt::format("a packet did not come whole within {}", Seconds(settings_.frameTimeout)));
      } else if (writing_.empty() && now - lastSent_ >= settings_.heartbeatInterval) {
        Send({});
      }
      break;
    case State::Closing:
      if (now >= deadline_) CloseSocket();
      break;
    case State::Closed:
      break;
  }
}

void TlsConnection::Report(const std::string& problem) {
  asio::post(stream_.get_executor(), [self = shared_from_this(), problem] { self->events_.ended(problem); });
}

// Pending operations complete with an error and their handlers still run, finding the state
// Closed. Shutdown's handler may come here a second time, so the error of closing is ignored.
void TlsConnection::CloseSocket() {
  state_ = State::Closed;
  resolver_.cancel();
  std::error_code ignored;
  stream_.lowest_layer().close(ignored);
}

}  // namespace engine
