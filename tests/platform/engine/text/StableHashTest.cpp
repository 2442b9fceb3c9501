#include "engine/text/StableHash.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(StableHash, HashesUtf16CodeUnits) {
  EXPECT_EQ(StableHash(""), 23);
  EXPECT_EQ(StableHash("A"), 23 * 31 + 'A');
  EXPECT_EQ(StableHash("\xC3\xA9"), 23 * 31 + 0xE9);                          // one unit
  EXPECT_EQ(StableHash("\xF0\x9F\x98\x80"), (23 * 31 + 0xD83D) * 31 + 0xDE00);  // a surrogate pair
  EXPECT_EQ(StableHash("\xFF"), 23 * 31 + 0xFFFD);                            // broken: U+FFFD
}

}  // namespace
}  // namespace engine
