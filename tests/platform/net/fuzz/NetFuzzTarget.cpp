// libFuzzer entry (net_fuzz with clang; run briefly inside net_tests as well).
// The first byte says where the rest goes: a packet to the server (messages,
// commands and their arguments), a packet to a client (spawns, states, list
// changes, calls), or straight to a reader.

#include <cstddef>
#include <cstdint>
#include <span>

#include "NetFuzzSession.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using engine::nettest::NetFuzzSession;
  if (size == 0) return 0;
  const auto target = static_cast<NetFuzzSession::Target>(data[0] % NetFuzzSession::TargetCount);
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  if (target == NetFuzzSession::ToReader) {
    NetFuzzSession::ReadEverything(rest, nullptr);
    return 0;
  }
  NetFuzzSession session;
  session.Feed(target, rest);
  return 0;
}
