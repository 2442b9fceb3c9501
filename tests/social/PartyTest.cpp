/*
 * Checks that a party's master is its first member, or empty when there is none, and that names
 * match by exact case.
 */
#include "social/Party.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(PartyTest, TheMasterIsTheFirstMemberAndContainsFindsExactNames) {
  const Party party{4, {"Al", "Bo"}, true, false};
  EXPECT_EQ(party.master(), "Al");
  EXPECT_TRUE(party.Contains("Bo"));
  EXPECT_FALSE(party.Contains("bo"));
  EXPECT_FALSE(party.Contains(""));

  const Party none;
  EXPECT_EQ(none.master(), "");
  EXPECT_FALSE(none.Contains("Al"));
  EXPECT_EQ(Party::Capacity, 5);
  EXPECT_EQ(Party::BonusExperiencePerMember, 0.1f);
}

}  // namespace
}  // namespace kv
