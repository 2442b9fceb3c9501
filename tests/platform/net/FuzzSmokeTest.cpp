/*
 * Feeds 2000 generated inputs to the fuzz entry point and expects 0 from each call. Every fourth
 * input is random bytes; the others are recorded packets with mutations.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "fuzz/NetFuzzSession.h"
#include "tests/support/FuzzMutation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace engine::nettest {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(FuzzSmoke, HostileBytesAreRefusedWithoutHarm) {
  const auto samples = NetFuzzSession::RecordSamples();
  ASSERT_GE(samples.size(), 5u);
  std::mt19937 random(20240611);
  constexpr int kInputs = 2000;
  for (int i = 0; i < kInputs; ++i) {
    Bytes input;
    if (i % 4 == 0) {
      input = RandomBytes(1 + random() % 96, random);
    } else {
      const auto& [target, packet] = samples[random() % samples.size()];
      input = Mutated(packet, random);
      // The target byte goes in after the mutation, so it still names the target the packet was
      // recorded for.
      input.insert(input.begin(), static_cast<std::uint8_t>(target));
    }
    ASSERT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
  }
}

}  // namespace
}  // namespace engine::nettest
