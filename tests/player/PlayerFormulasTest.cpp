#include <gtest/gtest.h>

#include <cstdint>

#include "player/Player.h"

namespace kv {
namespace {

TEST(PlayerFormulasTest, TheExperienceCurveGrowsByATenthPerLevel) {
  const struct {
    int level;
    std::int64_t max;
  } cases[] = {{0, 100}, {1, 110}, {2, 121}, {5, 161}, {10, 259}, {20, 672}, {50, 11739}};
  for (const auto& c : cases) EXPECT_EQ(Player::ExperienceMax(c.level), c.max) << "level " << c.level;
}

TEST(PlayerFormulasTest, BalanceExpRewardFollowsTheLevelDifference) {
  const struct {
    std::int64_t reward;
    int attacker, victim, maxLevelDifference, stop;
    std::int64_t balanced;
  } cases[] = {
      {100, 10, 15, 20, 12, 125},
      {100, 15, 10, 20, 12, 75},
      {100, 30, 10, 20, 12, 1},
      {100, 22, 10, 20, 12, 40},   // 12 levels apart still balances
      {100, 23, 10, 20, 12, 1},    // 13 do not
      {100, 10, 22, 20, 12, 160},
      {100, 10, 40, 5, 40, 200},   // the difference is held at maxLevelDifference
      {10, 10, 11, 20, 12, 10},    // 10.5: halves go to the even neighbour
      {30, 10, 11, 20, 12, 32},    // 31.5
      {100, 10, 15, 0, 12, 100},   // no range: nothing to balance by, and no division by 0
      {100, 10, 15, -3, 12, 100},
      // Exact above 2^24, where single precision would round.
      {16'777'217, 10, 10, 20, 12, 16'777'217},
      {40'000'001, 10, 11, 20, 12, 42'000'001},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Player::BalanceExpReward(c.reward, c.attacker, c.victim, c.maxLevelDifference, c.stop), c.balanced)
        << c.reward << " at " << c.attacker << " against " << c.victim;
}

TEST(PlayerFormulasTest, ThePartyShareDividesBalancesAndAddsTheMembersBonus) {
  const struct {
    std::int64_t total;
    int members;
    float bonus;
    int memberLevel, killedLevel;
    std::int64_t share;
  } cases[] = {
      {100, 3, 0.1f, 10, 10, 41},   // per 34, bonus nearest(6.8) = 7
      {100, 3, 1.1f, 10, 10, 109},  // nearest(74.8) = 75
      {100, 1, 0.1f, 10, 15, 125},  // alone: the balanced reward
      {9, 2, 0.1f, 10, 10, 5},      // per 5, bonus nearest(0.5) = 0
      {100, 3, 0.1f, 10, 30, 1},    // balanced to 1, bonus nearest(0.2) = 0
      {100, 0, 0.1f, 10, 10, 0},    // nobody to share with
      {100, -2, 0.1f, 10, 10, 0},
      // Exact above 2^24: per 6,666,667, bonus 1,333,333.4.
      {20'000'001, 3, 0.1f, 10, 10, 8'000'000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Player::CalculatePartyExperienceShare(c.total, c.members, c.bonus, c.memberLevel, c.killedLevel, 20, 12),
              c.share)
        << c.total << " among " << c.members;
}

}  // namespace
}  // namespace kv
