#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "core/skills/BonusSkill.h"
#include "core/skills/BuffSkill.h"
#include "core/skills/PassiveSkill.h"
#include "core/skills/ScriptableSkill.h"
#include "core/skills/SyncListBuff.h"
#include "core/skills/SyncListSkill.h"

// The two sums the stats and the damage rules add bonuses from. Whole-number
// bonuses are summed wide (the callers hold the result within the int range),
// fractions in single precision.
namespace kv::bonus_sums {

template <class Table>
using Sum = std::conditional_t<std::is_integral_v<decltype(std::declval<Table>().Get(0))>, std::int64_t, float>;

// Over the learned passive skills (level above 0), in list order, each definition's table at the skill's level.
template <class Table>
Sum<Table> Passive(const SyncListSkill& skills, Table BonusSkill::*bonus) {
  Sum<Table> sum{};
  for (const Skill& skill : skills) {
    if (skill.level <= 0) continue;
    const ScriptableSkill* definition = ScriptableSkill::Find(skill.hash);
    if (const PassiveSkill* passive = definition ? definition->AsPassive() : nullptr)
      sum += (passive->*bonus).Get(skill.level);
  }
  return sum;
}

// Over the active buffs, each definition's table at the buff's level.
template <class Table>
Sum<Table> Buffs(const SyncListBuff& buffs, Table BonusSkill::*bonus) {
  Sum<Table> sum{};
  for (const Buff& buff : buffs) sum += (buff.data().*bonus).Get(buff.level);
  return sum;
}

}  // namespace kv::bonus_sums
