#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "social/GuildMember.h"

namespace kv {

// The guild a player belongs to, as the server sends it to each member. A blank
// name (empty or only white space) stands for no guild. The fields are in wire order.
struct Guild {
  std::string name;
  std::string notice;
  std::vector<GuildMember> members;
  std::int64_t _experience = 0;
  std::int32_t level = 0;

  // Whether the record names a guild: its name is neither empty nor only white space.
  bool HasName() const;
  // Experience the next level needs: 1.1^level * 10,000 in single precision, to
  // the nearest whole number.
  std::int64_t experienceMax() const;

  friend bool operator==(const Guild&, const Guild&) = default;
};

}  // namespace kv
