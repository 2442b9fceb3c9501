/*
 * Gives a timed buff to an entity and shows its effect. Give builds the Buff value, hands it to
 * the bearer and then calls SpawnEffect, which does nothing without an effect template.
 */
#include "core/skills/BuffSkill.h"

#include "core/skills/effects/BuffSkillEffect.h"
#include "core/entity/Entity.h"
#include "core/definitions/Placeholders.h"
#include "core/support/Utils.h"
#include "engine/assets/Template.h"
#include "engine/scene/Transform.h"
#include "net/NetworkTime.h"

namespace kv {

std::string BuffSkill::ToolTip(int level, bool showRequirements) const {
  std::string tip = BonusSkill::ToolTip(level, showRequirements);
  Placeholders::Replace(tip, "{BUFFTIME}", Utils::PrettySeconds(buffTime.Get(level)));
  return tip;
}

void BuffSkill::SpawnEffect(Entity& caster, Entity& spawnTarget) const {
  if (!effect) return;
  BuffSkillEffect* shown = SkillEffect::Create<BuffSkillEffect>(*effect, caster.world(),
                                                               spawnTarget.transform().position(), &caster,
                                                               &spawnTarget);
  if (!shown) return;
  // The effect learns which buff it belongs to before Spawn, so the name is set when it appears.
  shown->buffName = name();
  shown->Spawn();
}

void BuffSkill::Give(Entity& caster, Entity& bearer, int level) const {
  // The end time is counted from the network time of the caster's world, the clock that Buff's
  // times are measured in.
  bearer.AddOrRefreshBuff(Buff(&caster, *this, level, caster.world().Get<engine::NetworkTime>().time()));
  SpawnEffect(caster, bearer);
}

void BuffSkill::Fields(engine::FieldVisitor& visitor) {
  BonusSkill::Fields(visitor);
  visitor.Field("buffTime", buffTime);
  visitor.Field("remainAfterDeath", remainAfterDeath);
  visitor.Field("effect", effect);
}

}  // namespace kv
