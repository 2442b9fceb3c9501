#pragma once

#include <cstdint>

namespace kv {

// The kind of a number shown over a living thing; travels as one byte.
enum class DamageType : std::uint8_t {
  Normal = 0,
  Block = 1,
  Crit = 2,
  Miss = 3,
  Heal = 4,
  Experience = 5,
  Pet = 6,
  Honor = 7,
  Gold = 8,
  Guild = 9,
  GuildLevelUp = 10,
};

}  // namespace kv
