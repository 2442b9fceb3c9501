#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "tests/support/NetTestWorlds.h"

namespace kv::fuzz {

// A connected server and client with the game's networked things spawned on
// both sides, made in code: the client's own player, another player, a named
// monster, one of each skill effect, and the layer's test unit, so that every
// registered remote call has a component to land on. Hostile bytes go in as
// packets, as remote calls on those things, as their states, or straight to the
// readers of the game's messages and records.
class GameFuzzSession {
 public:
  enum Target : std::uint8_t { ToServer, ToClient, ToCall, ToState, ToReaders, TargetCount };
  using Sample = std::pair<Target, std::vector<std::uint8_t>>;

  // With `record`, every packet that passes from then on is kept there.
  explicit GameFuzzSession(std::vector<Sample>* record = nullptr);
  ~GameFuzzSession();

  // What each target gets:
  //  ToServer, ToClient: a packet;
  //  ToCall: the call (a 16-bit index into RemoteCalls::All()), which of the
  //    components that declare it, then the arguments; it goes to the side that runs it;
  //  ToState: which thing, a byte whose lowest bit makes it a spawn (with the next
  //    two bits its owner and local-player flags), then the state;
  //  ToReaders: pairs of a type selector and whatever follows.
  void Feed(Target target, std::span<const std::uint8_t> bytes);
  // What ToReaders does, without a session.
  static void ReadEverything(std::span<const std::uint8_t> bytes);
  // A short game between the two: the seeds to mutate.
  static std::vector<Sample> RecordSamples();

  // The components of the server's things that declare the call.
  std::vector<engine::NetworkBehaviour*> TargetsOf(const engine::RemoteCall& call) const;

 private:
  void Play();
  void ToClientPacket(std::span<const std::uint8_t> message);
  void ToServerPacket(std::span<const std::uint8_t> message);
  void SendCall(std::span<const std::uint8_t> bytes);
  void SendState(std::span<const std::uint8_t> bytes);

  engine::nettest::NetTestWorlds net_{1};
  std::vector<engine::Ref<engine::NetworkIdentity>> things_;
};

}  // namespace kv::fuzz
