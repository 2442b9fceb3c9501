/*
 * Shows a brief visual on an entity: Show creates and spawns it there, Start fixes its end time,
 * and Update follows the entity until the server destroys it.
 */
#include "core/skills/effects/OneTimeTargetSkillEffect.h"

#include "core/entity/Entity.h"
#include "engine/assets/Fields.h"
#include "engine/scene/Transform.h"

namespace kv {

void OneTimeTargetSkillEffect::Start() { endTime = EngineTime() + time; }

void OneTimeTargetSkillEffect::Update() {
  // Called before the server test because clients have to move the flash too.
  const bool followed = FollowTarget();
  if (isServer() && (!followed || EngineTime() > endTime)) DestroyOnServer();
}

void OneTimeTargetSkillEffect::Show(const engine::Template* prototype, Entity& caster, Entity& on) {
  if (!prototype) return;
  if (auto* flash = Create<OneTimeTargetSkillEffect>(*prototype, on.world(), on.transform().position(), &caster, &on))
    flash->Spawn();
}

void OneTimeTargetSkillEffect::Fields(engine::FieldVisitor& visitor) {
  SkillEffect::Fields(visitor);
  visitor.Field("time", time);
}

}  // namespace kv
