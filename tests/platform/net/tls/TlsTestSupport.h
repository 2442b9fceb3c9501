/*
 * Gives the TLS transport tests their settings, a Recorder that turns a transport's events into
 * lists, a RawPeer that can misbehave below the framing, and the loops that drive them. The peer's
 * work advances only inside its Poll(), so a test passes it with the other parties to PollUntil or
 * PollFor, which polls them in turn until a condition holds or time runs out. A Recorder and a
 * RawPeer both hand their own address to callbacks, so they must stay put while those can run.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <asio.hpp>
#include <asio/ssl.hpp>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "net/tls/TlsTransport.h"
#include "tests/support/TempFolder.h"

namespace engine::tls_test {

using Bytes = std::vector<std::uint8_t>;

// The same size and seed give the same bytes, so a test can rebuild what it expects. With seed 1,
// byte 0 is 7919 >> 3 = 989, cut to 221, and byte 1 is 8050 >> 3 = 1006, cut to 238.
inline Bytes Pattern(std::size_t size, std::uint32_t seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 131 + seed * 7919) >> 3);
  return bytes;
}

using test::TempFolder;

// The folder's certificates, the system's choice of port and short time-outs.
inline TlsSettings TestSettings(const std::filesystem::path& folder) {
  using namespace std::chrono_literals;
  TlsSettings settings;
  settings.port = 0;
  settings.dataFolder = folder;
  settings.maxPacketSize = 64 * 1024;
  settings.sendQueueLimit = 256 * 1024;
  settings.handshakeTimeout = 2s;
  settings.closeTimeout = 1s;
  return settings;
}

// Everything a transport reported, on both sides.
struct Recorder {
  // Replaces whatever callbacks were set before. The new ones hold this, so the transport must
  // raise no event once the Recorder is gone.
  explicit Recorder(Transport& transport) {
    transport.serverEvents.connected = [this](int id) { connected.push_back(id); };
    transport.serverEvents.data = [this](int id, std::span<const std::uint8_t> packet, int channel) {
      EXPECT_EQ(channel, 0);
      received[id].emplace_back(packet.begin(), packet.end());
    };
    transport.serverEvents.disconnected = [this](int id) { disconnected.push_back(id); };
    transport.serverEvents.error = [this](int id, const std::string& problem) {
      errors.push_back(std::to_string(id) + ": " + problem);
    };
    transport.clientEvents.connected = [this] { ++clientConnected; };
    transport.clientEvents.data = [this](std::span<const std::uint8_t> packet, int channel) {
      EXPECT_EQ(channel, 0);
      clientReceived.emplace_back(packet.begin(), packet.end());
    };
    transport.clientEvents.disconnected = [this] { ++clientDisconnected; };
    transport.clientEvents.error = [this](const std::string& problem) { clientErrors.push_back(problem); };
  }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  std::vector<int> connected;
  std::map<int, std::vector<Bytes>> received;
  std::vector<int> disconnected;
  std::vector<std::string> errors;
  int clientConnected = 0;
  std::vector<Bytes> clientReceived;
  int clientDisconnected = 0;
  std::vector<std::string> clientErrors;
};

enum class Protocol { Tcp, Tls12, Tls13 };

enum class Then { Read, Close, Trickle, Flood };

// A peer that speaks TCP, and TLS if asked, but not the framing: it writes its
// bytes, then reads (and forgets) until the server ends the connection; or
// closes it itself; or goes on writing one byte every 50 ms, or its bytes again
// and again as fast as the server takes them, while it reads.
class RawPeer {
 public:
  RawPeer(std::uint16_t port, Protocol protocol, Bytes bytes, Then then)
      : tlsContext_(asio::ssl::context::tls_client),
        stream_(context_, tlsContext_),
        timer_(context_),
        tls_(protocol != Protocol::Tcp),
        bytes_(std::move(bytes)),
        then_(then) {
    // The limit is set on this stream's own SSL handle and must be in place before the handshake
    // starts, since the version is agreed there.
    if (protocol == Protocol::Tls12) SSL_set_max_proto_version(stream_.native_handle(), TLS1_2_VERSION);
    stream_.set_verify_mode(asio::ssl::verify_none);
    stream_.next_layer().async_connect(
        {asio::ip::make_address("127.0.0.1"), port}, [this](const std::error_code& error) {
          if (error) {
            ended_ = true;
          } else if (!tls_) {
            Exchange(stream_.next_layer());
          } else {
            stream_.async_handshake(asio::ssl::stream_base::client, [this](const std::error_code& failure) {
              if (failure) {
                ended_ = true;
              } else {
                Exchange(stream_);
              }
            });
          }
        });
  }
  void Poll() { context_.poll(); }
  bool ended() const { return ended_; }
  // Bytes of the flood the server has taken.
  std::size_t written() const { return written_; }

 private:
  template <typename Stream>
  void Exchange(Stream& stream) {
    // bytes_ must stay unchanged while a write runs, as asio::buffer only points at it. Empty
    // bytes complete without sending anything, so a silent peer goes straight on to reading.
    asio::async_write(stream, asio::buffer(bytes_), [this, &stream](const std::error_code& error, std::size_t) {
      if (error || then_ == Then::Close) {
        // Closes the TCP socket beneath without a TLS close_notify, so the server sees the
        // connection break off instead of ending in order.
        stream_.lowest_layer().close();
        ended_ = true;
        return;
      }
      ReadUntilEnd(stream);
      if (then_ == Then::Trickle) Trickle(stream);
      if (then_ == Then::Flood) Flood(stream);
    });
  }
  template <typename Stream>
  void Flood(Stream& stream) {
    // The next write starts only from the handler of the last one, because asio allows one
    // async_write at a time on a stream. A round is counted once it is written whole; the first
    // one, written by Exchange, is not counted.
    asio::async_write(stream, asio::buffer(bytes_), [this, &stream](const std::error_code& error, std::size_t size) {
      if (error) return;
      written_ += size;
      Flood(stream);
    });
  }
  template <typename Stream>
  void Trickle(Stream& stream) {
    timer_.expires_after(std::chrono::milliseconds(50));
    timer_.async_wait([this, &stream](const std::error_code& error) {
      // ended_ is checked too because cancel() cannot recall a wait that has already expired and
      // has its handler queued.
      if (error || ended_) return;
      asio::async_write(stream, asio::buffer(trickled_), [this, &stream](const std::error_code& failure, std::size_t) {
        if (!failure) Trickle(stream);
      });
    });
  }
  template <typename Stream>
  void ReadUntilEnd(Stream& stream) {
    stream.async_read_some(asio::buffer(buffer_), [this, &stream](const std::error_code& error, std::size_t) {
      if (error) {
        ended_ = true;
        timer_.cancel();
      } else {
        ReadUntilEnd(stream);
      }
    });
  }

  // Declared first so that it is destroyed last: the stream and the timer are bound to it.
  asio::io_context context_;
  asio::ssl::context tlsContext_;
  asio::ssl::stream<asio::ip::tcp::socket> stream_;
  asio::steady_timer timer_;
  bool tls_;
  Bytes bytes_;
  Then then_;
  std::array<std::uint8_t, 1> trickled_{0x5a};
  bool ended_ = false;
  std::size_t written_ = 0;
  std::array<std::uint8_t, 4096> buffer_{};
};

// Polls every party until done() holds; false when a generous deadline passes first.
template <typename... Parties>
bool PollUntil(const std::function<bool()>& done, Parties&... parties) {
  // done() is asked before the first round and after each one, so success on the last round still
  // counts. The fold over an empty pack is valid, so a caller may pass no parties and do the
  // polling inside done().
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    (parties.Poll(), ...);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// Polls every party for a while, for events that must not come.
template <typename... Parties>
void PollFor(std::chrono::milliseconds duration, Parties&... parties) {
  auto end = std::chrono::steady_clock::now() + duration;
  // The 20 s deadline of PollUntil applies here too, so a longer duration would be cut short.
  PollUntil([&] { return std::chrono::steady_clock::now() >= end; }, parties...);
}

}  // namespace engine::tls_test
