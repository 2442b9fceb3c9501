/*
 * Handles two separate kinds of progress: skills raised by levels and talent points, and training
 * raised by gathered experience. A skill change passes the server check, the state check, the
 * index check and its own rule before the list entry is replaced and the cost is taken. Training
 * keeps its experience and its level in two parallel lists indexed by ExperienceType. The
 * requirement for the next level is not stored but worked out from the current level, so it has to
 * be asked for again after a level is gained.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/skills/ScriptableSkill.h"
#include "core/support/SideCheck.h"
#include "core/tables/SinglePrecision.h"
#include "core/tables/WholeNumber.h"
#include "player/Player.h"

namespace kv {
namespace {

// Skills are learned and raised in these states only.
bool SkillChangesAllowed(const std::string& state) {
  return state == "IDLE" || state == "MOVING" || state == "CASTING" || state == "MOVING_AND_CASTING";
}

// Matches by name and skips unset entries of the template list.
bool Lists(const std::vector<const ScriptableSkill*>& list, const std::string& skillName) {
  return std::any_of(list.begin(), list.end(),
                     [&](const ScriptableSkill* definition) { return definition && definition->name() == skillName; });
}

}  // namespace

// An entry of the list at level 0 is known but not yet learned, so learned means level 1 or more.
bool Player::HasLearnedSkill(const std::string& skillName) const { return HasLearnedSkillWithLevel(skillName, 1); }

bool Player::HasLearnedSkillWithLevel(const std::string& skillName, int skillLevel) const {
  return skills.FindIndex([&](const Skill& skill) { return skill.level >= skillLevel && skill.name() == skillName; }) >=
         0;
}

// Looks in the templates of all three classes, not only in those of the player's own class. The
// answer decides whether raising the skill costs a talent point.
bool Player::IsSkillClass(const Skill& skill) const {
  const std::string& skillName = skill.name();
  return Lists(skillTemplatesWarrior, skillName) || Lists(skillTemplatesRogue, skillName) ||
         Lists(skillTemplatesMage, skillName);
}

// Here `level` is the player's own and `skill.level` the skill's. A skill outside the class
// templates needs no talent point.
bool Player::CanUpgradeSkill(const Skill& skill) const {
  if (IsSkillClass(skill) && talentPoint() <= 0) return false;
  return level >= skill.upgradeRequiredLevel() && level >= 1 && skill.level < skill.maxLevel();
}

void Player::UpgradeSkill(int skillIndex) {
  if (!ServerOnly<&Player::UpgradeSkill>(world())) return;
  if (!SkillChangesAllowed(state()) || skillIndex < 0 || skillIndex >= skills.size()) return;
  // The entry is changed as a copy and put back whole through Set.
  Skill skill = skills[skillIndex];
  if (!CanUpgradeSkill(skill)) return;
  skill.level += 1;
  skills.Set(skillIndex, skill);
  // The test goes by name alone, so the raised level does not alter it, and CanUpgradeSkill has
  // already seen a point to take.
  if (IsSkillClass(skill)) talentPoint(talentPoint() - 1);
}

// Learning costs a talent point whether or not the skill is a class skill, unlike raising one.
bool Player::CanLeanSkill(const Skill& skill) const {
  return level >= skill.upgradeRequiredLevel() && talentPoint() > 0 && skill.level == 0;
}

void Player::LeanSkill(int skillIndex) {
  if (!ServerOnly<&Player::LeanSkill>(world())) return;
  if (!SkillChangesAllowed(state()) || skillIndex < 0 || skillIndex >= skills.size()) return;
  Skill skill = skills[skillIndex];
  if (!CanLeanSkill(skill)) return;
  skill.level = 1;
  skills.Set(skillIndex, skill);
  talentPoint(talentPoint() - 1);
}

std::optional<ExperienceType> Player::TrainingType() const {
  const int index = skillExperienceIndex();
  if (index < 0 || index >= static_cast<int>(ExperienceType::MAX)) return std::nullopt;
  return static_cast<ExperienceType>(index);
}

// The level list may be shorter than the enumeration until AddSkillExperience fills it up; an
// entry not there yet counts as level 0.
int Player::TrainingLevel(ExperienceType type) const {
  const auto& levels = skillLevelList();
  const int index = static_cast<int>(type);
  return index < levels.size() ? levels[index] : 0;
}

// The table's entry grown by a tenth per training level: an entry of 1000 at level 2 gives 1000 *
// 1.21 = 1210. The result is 0 when skillTrainingLevelDiff lies outside the table, and callers
// must not divide by it unchecked.
std::int64_t Player::GetSkillExperienceMax(ExperienceType type) const {
  const int base = skillTrainingLevelDiff;
  if (base < 0 || static_cast<std::size_t>(base) >= experiencesMax.size()) return 0;
  const float growth = SinglePrecision::Pow(1.1f, static_cast<float>(TrainingLevel(type)));
  return WholeNumber::RoundHalfToEven<std::int64_t>(growth * static_cast<float>(experiencesMax[base]));
}

// The requirement is spread over 1000 kills at level 0 and 7 % more with each level. A requirement
// of 50000 at level 0 gives 50 per kill; one below 1000 is truncated to 0.
std::int64_t Player::GetSkillExperienceByKill(ExperienceType type) const {
  const float kills = SinglePrecision::Pow(1.07f, static_cast<float>(TrainingLevel(type))) * 1000.0f;
  return WholeNumber::Truncate<std::int64_t>(static_cast<float>(GetSkillExperienceMax(type)) / kills);
}

void Player::AddSkillExperience(ExperienceType type, std::int64_t value) {
  if (!ServerOnly<&Player::AddSkillExperience>(world())) return;
  const int index = static_cast<int>(type);
  if (index < 0 || index >= static_cast<int>(ExperienceType::MAX)) return;
  // The division is whole: a player of level 43 gains nothing more once the training level is 10,
  // and below player level 4 nothing can be trained.
  if (TrainingLevel(type) >= level / 4) {
    targetSoftPopup.Send(*this, std::uint8_t{214}, std::uint8_t{68}, std::uint8_t{43}, std::string("Max skill lvl"));
    return;
  }
  auto& experiences = skillExperienceList();
  auto& levels = skillLevelList();
  while (experiences.size() <= index) experiences.Add(0);
  while (levels.size() <= index) levels.Add(0);
  // The sum stops at the end of the 64-bit range instead of wrapping, and a negative value cannot
  // take the total below 0.
  std::int64_t trained = std::max<std::int64_t>(WholeNumber::AddSaturated(experiences[index], value), 0);
  // A training level is a byte; a requirement of 0 (a table without its entry) never levels.
  const int highest = std::min(maxLevel, int{std::numeric_limits<std::uint8_t>::max()});
  // With a table entry of 1000, a total of 2500 at level 0 pays 1000, then 1100, and stops at
  // level 2 with 400 left, as 1210 are needed there.
  for (std::int64_t need = GetSkillExperienceMax(type); need > 0 && trained >= need && levels[index] < highest;
       need = GetSkillExperienceMax(type)) {
    trained -= need;
    levels.Set(index, static_cast<std::uint8_t>(levels[index] + 1));
    rpcLevelUpSkill.Send(*this);
  }
  // When the loop ends at the highest level the surplus is cut to one full requirement. A
  // requirement of 0 stores 0.
  experiences.Set(index, std::min(trained, GetSkillExperienceMax(type)));
}

// The result is a share where 1 is a full bar, not a number up to 100. A missing entry or a
// requirement of 0 gives 0, which also keeps the division from a zero divisor.
float Player::SkillExperiencePercent(ExperienceType type) const {
  const int index = static_cast<int>(type);
  const auto& experiences = skillExperienceList();
  const std::int64_t trained = index < experiences.size() ? experiences[index] : 0;
  const std::int64_t max = GetSkillExperienceMax(type);
  if (trained == 0 || max == 0) return 0;
  return static_cast<float>(trained) / static_cast<float>(max);
}

}  // namespace kv
