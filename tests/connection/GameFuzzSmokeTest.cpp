#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "fuzz/GameFuzzSession.h"
#include "net/RemoteCall.h"
#include "tests/support/FuzzMutation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace kv::fuzz {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A call that no thing of the session declares would never be fuzzed: a new
// kind of component with calls needs its place in the session.
TEST(GameFuzzSmoke, EveryRemoteCallHasAThingToLandOn) {
  const GameFuzzSession session;
  const auto calls = engine::RemoteCalls::All();
  ASSERT_FALSE(calls.empty());
  for (const engine::RemoteCall* call : calls)
    EXPECT_FALSE(session.TargetsOf(*call).empty()) << call->className << "." << call->methodName;
}

TEST(GameFuzzSmoke, HostileBytesAreRefusedWithoutHarm) {
  const auto samples = GameFuzzSession::RecordSamples();
  ASSERT_GE(samples.size(), 10u);
  std::mt19937 random(20240612);
  constexpr int kInputs = 1500;
  for (int i = 0; i < kInputs; ++i) {
    const auto& [target, bytes] = samples[random() % samples.size()];
    Bytes input;
    if (target == GameFuzzSession::ToCall || target == GameFuzzSession::ToState) {
      // The call or the thing stays, so that each is reached; the rest is new.
      input.assign(bytes.begin(), bytes.begin() + (target == GameFuzzSession::ToCall ? 2 : 1));
      const Bytes rest = engine::nettest::RandomBytes(1 + random() % 64, random);
      input.insert(input.end(), rest.begin(), rest.end());
    } else {
      input = engine::nettest::Mutated(bytes, random);
    }
    input.insert(input.begin(), static_cast<std::uint8_t>(target));
    ASSERT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
  }
  for (int i = 0; i < kInputs; ++i) {
    Bytes input = engine::nettest::RandomBytes(1 + random() % 96, random);
    input[0] = GameFuzzSession::ToReaders;
    ASSERT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
  }
}

}  // namespace
}  // namespace kv::fuzz
