#pragma once

#include <cstdint>
#include <string>

namespace kv {

// One row of a leaderboard. The fields are in wire order.
struct ScoreLeaderBoard {
  std::uint32_t score = 0;
  std::string name;

  friend bool operator==(const ScoreLeaderBoard&, const ScoreLeaderBoard&) = default;
};

}  // namespace kv
