#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "fuzz/NetFuzzSession.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace engine::nettest {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A changed copy of a real packet: flipped, overwritten, cut, doubled or grown.
Bytes Mutated(Bytes bytes, std::mt19937& random) {
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int e = 0; e < edits && !bytes.empty(); ++e) {
    const std::size_t at = random() % bytes.size();
    switch (random() % 5) {
      case 0: bytes[at] ^= static_cast<std::uint8_t>(1u << (random() % 8)); break;
      case 1: bytes[at] = static_cast<std::uint8_t>(random()); break;
      case 2: bytes.resize(at); break;
      case 3: bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at)); break;
      default: bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(random())); break;
    }
  }
  return bytes;
}

TEST(FuzzSmoke, HostileBytesAreRefusedWithoutHarm) {
  const auto samples = NetFuzzSession::RecordSamples();
  ASSERT_GE(samples.size(), 5u);
  std::mt19937 random(20240611);
  constexpr int kInputs = 2000;
  for (int i = 0; i < kInputs; ++i) {
    Bytes input;
    if (i % 4 == 0) {
      input.resize(1 + random() % 96);
      for (auto& byte : input) byte = static_cast<std::uint8_t>(random());
    } else {
      const auto& [target, packet] = samples[random() % samples.size()];
      input = Mutated(packet, random);
      input.insert(input.begin(), static_cast<std::uint8_t>(target));
    }
    ASSERT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
  }
}

}  // namespace
}  // namespace engine::nettest
