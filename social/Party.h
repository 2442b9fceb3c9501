#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

// The party a player belongs to, as the server sends it to each member. A
// partyId above 0 means in a party. The fields are in wire order.
struct Party {
  std::int32_t partyId = 0;
  // The master first.
  std::vector<std::string> members;
  bool shareExperience = false;
  // Corpse gold is shared among the members in proximity.
  bool shareGold = false;

  static constexpr int Capacity = 5;
  // The experience bonus of each member beyond the first, as a share of a
  // member's part: a party of three gets a fifth more than one player alone.
  static constexpr float BonusExperiencePerMember = 0.1f;

  // The first member's name; empty without members.
  const std::string& master() const;
  bool Contains(const std::string& memberName) const;

  friend bool operator==(const Party&, const Party&) = default;
};

}  // namespace kv
