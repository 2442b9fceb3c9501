// libFuzzer entry of the game's side (game_fuzz with clang; run briefly inside
// connection_tests as well). The first byte says where the rest goes: a packet to
// the server or to the client, a remote call on one of the game's things, a state
// or spawn of one of them, or the readers of the game's messages and records.

#include <cstddef>
#include <cstdint>
#include <span>

#include "GameFuzzSession.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kv::fuzz::GameFuzzSession;
  if (size == 0) return 0;
  const auto target = static_cast<GameFuzzSession::Target>(data[0] % GameFuzzSession::TargetCount);
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  if (target == GameFuzzSession::ToReaders) {
    GameFuzzSession::ReadEverything(rest);
    return 0;
  }
  GameFuzzSession session;
  session.Feed(target, rest);
  return 0;
}
