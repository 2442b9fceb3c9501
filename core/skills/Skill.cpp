/*
 * Answers questions about a known skill by joining the four stored values with the shared
 * definition. Properties of the definition go through data(), which looks the hash up on each
 * read, and those that grow with the level are read from its tables at the stored level. The cast
 * checks and Apply are forwarded the same way, while the time methods need only `now` and the two
 * end times.
 */
#include "core/skills/Skill.h"

#include <algorithm>
#include <limits>

#include "core/support/Extensions.h"
#include "core/definitions/MissingDefinition.h"
#include "core/skills/ScriptableSkill.h"
#include "core/support/Utils.h"
#include "engine/runtime/Log.h"

namespace kv {

// Both end times start at `now`, and the remaining-time methods count an equal time as over, so
// IsReady(now) is true straight away.
Skill::Skill(const ScriptableSkill* data, double now)
    : hash(data ? Extensions::GetStableHashCode(data->name()) : 0),
      level(data && data->learnDefault ? 1 : 0),
      castTimeEnd(now),
      cooldownEnd(now) {}

const ScriptableSkill& Skill::data() const { return ScriptableSkill::Get(hash); }
const std::string& Skill::name() const { return data().name(); }
const std::string& Skill::animName() const { return data().animName; }
bool Skill::followupDefaultAttack() const { return data().followupDefaultAttack; }
const engine::Sprite* Skill::image() const { return data().image; }
bool Skill::learnDefault() const { return data().learnDefault; }
bool Skill::showCastBar() const { return data().showCastBar; }
bool Skill::cancelCastIfTargetDied() const { return data().cancelCastIfTargetDied; }
std::int32_t Skill::maxLevel() const { return data().maxLevel; }
const ScriptableSkill* Skill::predecessor() const { return data().predecessor; }
std::int32_t Skill::predecessorLevel() const { return data().predecessorLevel; }
const std::string& Skill::requiredWeaponCategory() const { return data().requiredWeaponCategory; }

float Skill::castTime() const { return data().castTime.Get(level); }
float Skill::cooldown() const { return data().cooldown.Get(level); }
float Skill::castRange() const { return data().castRange.Get(level); }
std::int32_t Skill::manaCosts() const { return data().manaCosts.Get(level); }
std::int32_t Skill::manaBack() const { return data().manaBack.Get(level); }
namespace {
// The level after `level`; a foreign record at the highest level has none above it.
int NextLevel(std::int32_t level) { return level == std::numeric_limits<std::int32_t>::max() ? level : level + 1; }
}  // namespace

// Level 0 asks for the needs of level 1, level 3 for those of level 4. NextLevel leaves the
// largest 32-bit level as it is, because adding 1 would overflow; maxLevel is not consulted.
std::int32_t Skill::upgradeRequiredLevel() const { return data().requiredLevel.Get(NextLevel(level)); }
std::int64_t Skill::upgradeRequiredSkillExperience() const {
  return data().requiredSkillExperience.Get(NextLevel(level));
}

bool Skill::CheckSelf(Entity& caster, bool checkSkillReady, double now) const {
  // Tested before the definition is looked up, so a skill that is not ready is refused without
  // raising MissingDefinition.
  if (checkSkillReady && !IsReady(now)) return false;
  return data().CheckSelf(caster, level);
}
bool Skill::CheckTarget(Entity& caster) const { return data().CheckTarget(caster); }
bool Skill::CheckDistance(Entity& caster, engine::Vector2& destination) const {
  return data().CheckDistance(caster, level, destination);
}
bool Skill::Apply(Entity& caster) const { return data().Apply(caster, level, nullptr); }

std::string Skill::ToolTip(bool showRequirements) const {
  std::string tip;
  try {
    tip = data().ToolTip(std::max(level, 1), showRequirements);
  } catch (const MissingDefinition& missing) {
    // Only a missing definition is absorbed, and the hooks are then skipped; other exceptions
    // reach the caller.
    engine::Log::Warning(std::string_view(missing.what()));
    return {};
  }
  // The hooks are non-const members and this method is const, so they run on a copy. Their changes
  // to the text are kept, those to the skill are lost.
  Skill copy = *this;
  Utils::InvokeMany(&copy, "ToolTip_", tip);
  return tip;
}

float Skill::CastTimeRemaining(double now) const {
  // Subtract in double and narrow afterwards: 20000000.5 - 20000000.0 leaves 0.5, but as floats
  // both times would round to the same number and leave 0.
  return now >= castTimeEnd ? 0.0f : static_cast<float>(castTimeEnd - now);
}
float Skill::CooldownRemaining(double now) const {
  return now >= cooldownEnd ? 0.0f : static_cast<float>(cooldownEnd - now);
}

}  // namespace kv
