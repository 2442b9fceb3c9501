#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "tests/support/NetTestWorlds.h"

namespace engine::nettest {

// A connected server and client with two spawned units (the first owned by the
// client), into which hostile bytes are fed as packets.
class NetFuzzSession {
 public:
  enum Target : std::uint8_t { ToServer = 0, ToClient = 1, ToReader = 2, TargetCount = 3 };

  NetFuzzSession();

  // Delivers the bytes as one packet and lets both sides handle it.
  void Feed(Target target, std::span<const std::uint8_t> packet);
  // Reads values of every kind from the bytes until they run out or are refused.
  static void ReadEverything(std::span<const std::uint8_t> bytes, const SpawnedObjects* spawned);

  // The packets of a short game between the two, each with where it went: seeds to mutate.
  static std::vector<std::pair<Target, std::vector<std::uint8_t>>> RecordSamples();

 private:
  NetTestWorlds net_{1};
  TestUnit* owned_ = nullptr;
  TestUnit* free_ = nullptr;
};

}  // namespace engine::nettest
