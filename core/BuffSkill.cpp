/*
 * Adds the buff's duration to the bonus skill's tooltip and fields.
 */
#include "core/BuffSkill.h"

#include "core/Placeholders.h"
#include "core/Utils.h"

namespace kv {

std::string BuffSkill::ToolTip(int level, bool showRequirements) const {
  // The base builds the text first; only then can {BUFFTIME} be replaced in it, with the duration
  // for this level.
  std::string tip = BonusSkill::ToolTip(level, showRequirements);
  Placeholders::Replace(tip, "{BUFFTIME}", Utils::PrettySeconds(buffTime.Get(level)));
  return tip;
}

void BuffSkill::Fields(engine::FieldVisitor& visitor) {
  BonusSkill::Fields(visitor);
  visitor.Field("buffTime", buffTime);
  visitor.Field("remainAfterDeath", remainAfterDeath);
  visitor.Field("effect", effect);
}

}  // namespace kv
