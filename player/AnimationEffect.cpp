/*
 * Start and Update run the same step, which copies the caster's position and look direction or
 * destroys the effect's own object.
 */
#include "player/AnimationEffect.h"

#include "core/entity/Entity.h"
#include "engine/assets/Fields.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/scene/World.h"

namespace kv {

void AnimationEffect::FinishAnim() { world().Destroy(sceneObject()); }

void AnimationEffect::Follow() {
  // Without an animator the caster is neither followed nor checked, so only a call of FinishAnim
  // removes the effect.
  if (!animator) return;
  Entity* caster = target.get();
  if (!caster || caster->health() == 0) {
    FinishAnim();
    return;
  }
  transform().position(caster->transform().position());
  animator->SetFloat("LookX", caster->lookDirection.x);
  animator->SetFloat("LookY", caster->lookDirection.y);
}

void AnimationEffect::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("target", target);
  visitor.Field("animRenderer", animRenderer);
  visitor.Field("animator", animator);
}

}  // namespace kv
