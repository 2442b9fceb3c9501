#pragma once

#include <array>
#include <asio.hpp>
#include <asio/ssl.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "net/tls/FrameCodec.h"
#include "net/tls/TlsSettings.h"

namespace engine {

// One connection of the TLS transport, on either side: connect (client) or accept
// (server), handshake, framed packets both ways, heartbeat, time-outs and close.
// It runs on its owner's io_context and keeps itself alive while operations are
// pending. `ended` is posted, so it reaches the owner from within a later Poll
// even when a call from outside caused it.
class TlsConnection : public std::enable_shared_from_this<TlsConnection> {
 public:
  using Clock = std::chrono::steady_clock;

  struct Events {
    std::function<void()> opened;
    std::function<void(std::span<const std::uint8_t> packet)> packet;
    // Exactly once, for every connection; the problem is empty when it closed cleanly.
    std::function<void(const std::string& problem)> ended;
  };

  // name: how the log calls this connection.
  TlsConnection(asio::ip::tcp::socket socket, asio::ssl::context& tls, const TlsSettings& settings, std::string name,
                Events events);

  // Server side, with an accepted socket: shakes hands.
  void Accept();
  // Server side, for a client there is no room for: shakes hands, sends the
  // packet and closes, reporting nothing but the end.
  void Refuse(std::vector<std::uint8_t> farewell);
  // Client side: connects and shakes hands, and accepts only a certificate that names the host.
  void Connect(const std::string& host, std::uint16_t port);

  // Queues a packet whose size the owner has checked. False when the connection is
  // not open, or when the queue would pass its limit (the connection is then dropped).
  bool Send(std::span<const std::uint8_t> packet);
  // Ends cleanly: sends what is queued, then closes TLS.
  void Close();
  // Ends at once and logs the problem.
  void Drop(const std::string& problem);
  // Applies the time-outs and sends the heartbeat; call after the handlers ran.
  void CheckTime(Clock::time_point now);
  // What it may hand over until the next call, in packets and bytes; first it
  // hands over what waits from before, then it reads on. Unlimited until called.
  void Budget(std::size_t packets, std::size_t bytes);
  // While held it hands over and reads nothing: what the peer sends waits in the
  // socket, which pushes back on it. The next Budget goes on from where it stopped.
  void Hold(bool held) { held_ = held; }

  bool open() const { return state_ == State::Open; }
  // Whether `opened` was reported.
  bool wasOpened() const { return wasOpened_; }
  // The socket is closed; nothing is left to do.
  bool closed() const { return state_ == State::Closed; }

 private:
  enum class State { Connecting, Handshaking, Open, Closing, Closed };

  bool ExpectServerName(const std::string& host);
  void Resolved(const std::error_code& error, const asio::ip::tcp::resolver::results_type& endpoints);
  void Connected(const std::error_code& error);
  void Handshake(asio::ssl::stream_base::handshake_type side);
  void Handshaken(const std::error_code& error);
  std::string HandshakeProblem(const std::error_code& error);
  bool CanHandOver() const { return !held_ && packetsLeft_ > 0 && bytesLeft_ > 0; }
  void Read();
  void Received(const std::error_code& error, std::size_t size);
  void HandOver();
  void Write();
  void Written(const std::error_code& error);
  void Shutdown();
  void Report(const std::string& problem);
  void CloseSocket();

  asio::ssl::stream<asio::ip::tcp::socket> stream_;
  asio::ip::tcp::resolver resolver_;
  TlsSettings settings_;
  std::string name_;
  Events events_;
  State state_ = State::Connecting;
  bool wasOpened_ = false;
  Clock::time_point deadline_;  // of connecting, handshaking or closing
  Clock::time_point lastReceived_;
  Clock::time_point lastSent_;
  Clock::time_point frameStarted_;  // of the frame that has not all come yet
  FrameCodec frames_;
  std::array<std::uint8_t, 16 * 1024> readBuffer_;
  // What was read and not handed over yet: readBuffer_[readFrom_, readTo_).
  std::size_t readFrom_ = 0;
  std::size_t readTo_ = 0;
  bool reading_ = false;
  bool held_ = false;
  std::size_t packetsLeft_ = SIZE_MAX;
  std::size_t bytesLeft_ = SIZE_MAX;
  std::vector<std::uint8_t> pending_;  // frames waiting for the write in flight
  std::vector<std::uint8_t> writing_;  // the write in flight; empty when none
  std::vector<std::uint8_t> farewell_;
};

}  // namespace engine
