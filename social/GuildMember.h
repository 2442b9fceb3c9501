#pragma once

#include <cstdint>
#include <string>

#include "social/GuildRank.h"

namespace kv {

// One member of a guild record. The fields are in wire order.
struct GuildMember {
  std::string name;
  std::int32_t level = 0;
  bool online = false;
  // How long ago the member was last saved, as the server words it.
  std::string lastSaveDiff;
  GuildRank rank = GuildRank::Member;

  friend bool operator==(const GuildMember&, const GuildMember&) = default;
};

}  // namespace kv
