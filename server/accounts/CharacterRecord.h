#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kv {

// One character as the server keeps it between sessions. The synchronised
// lists (skills, buffs, inventory, equipment and, as they come, the owner-only
// lists) are kept by name in their wire form: the game's one encoding of its
// records, exact and checked on reading, so nothing here can drift from it.
struct CharacterRecord {
  std::int64_t id = 0;  // 0 until stored
  std::string account;
  std::string name;
  std::string className;
  std::int32_t level = 1;
  std::int64_t experience = 0;
  std::int32_t health = 0;
  std::int32_t mana = 0;
  std::int64_t gold = 0;
  std::int64_t coins = 0;
  std::int32_t strength = 0;
  std::int32_t intelligence = 0;
  std::int32_t defense = 0;
  std::int32_t agility = 0;
  std::int32_t stamina = 0;
  std::int32_t honor = 0;
  // Where it stands; a new character, at its start position.
  float x = 0;
  float y = 0;
  std::map<std::string, std::vector<std::uint8_t>> lists;

  friend bool operator==(const CharacterRecord&, const CharacterRecord&) = default;
};

}  // namespace kv
