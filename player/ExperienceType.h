#pragma once

#include <cstdint>

namespace kv {

// The skills a character trains of its own: the index of the training lists and
// the argument of bonusSkill. MAX is their count.
enum class ExperienceType : std::uint8_t { Sword = 0, Defense = 1, TouchChance = 2, EsquiveChance = 3, Jeweler = 4, MAX = 5 };

}  // namespace kv
