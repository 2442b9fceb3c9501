/*
 * Runs a damaging zone on two clocks: a repeating call on the server deals the damage, while
 * Update compares engine time with the end set in Start. Clients only make the zone follow its
 * target; damage and destruction belong to the server.
 */
#include "core/skills/effects/GroundDamageSkillEffect.h"

#include <vector>

#include "core/skills/BuffSkill.h"
#include "core/entity/Entity.h"
#include "core/skills/SkillArea.h"
#include "core/skills/SkillGeometry.h"
#include "engine/assets/Fields.h"

namespace kv {
namespace {

// Starting and cancelling the repeating call must use this same name.
constexpr const char* kTick = "DealDamage";

}  // namespace

void GroundDamageSkillEffect::Start() { endTime = EngineTime() + time; }

// The first tick comes one second after the start, not at once. With time 3.5 the ticks fall at 1,
// 2 and 3 seconds, and the zone ends before a fourth.
void GroundDamageSkillEffect::OnStartServer() { InvokeRepeating(kTick, 1, 1, [this] { DealDamage(); }); }

void GroundDamageSkillEffect::Update() {
  FollowTarget();
  if (isServer() && EngineTime() > endTime) {
    // Destruction waits for the frame's end: no tick after the end.
    CancelInvoke(kTick);
    DestroyOnServer();
  }
}

void GroundDamageSkillEffect::DealDamage() {
  Entity* source = caster();
  if (!source) return;
  const engine::Vector3 at = transform().position();
  const engine::Vector2 centre{at.x, at.y};
  // Victims are gathered before any is hurt, so the effects of a hit cannot disturb the search.
  std::vector<Entity*> victims;
  for (Entity* entity : SkillArea::EntitiesInCircle(world(), centre, range, kColliders))
    if (entity->health() > 0 &&
        SkillArea::InLineOfSight(world(), centre, SkillGeometry::PositionOf(*entity)) && source->CanAttack(entity))
      victims.push_back(entity);
  for (Entity* victim : victims) {
    if (applyBuffOnTarget) applyBuffOnTarget->Give(*source, *victim, skillLevel);
    source->DealDamageAt(victim, damage, stunChance, stunTime, false, false);
  }
}

void GroundDamageSkillEffect::Fields(engine::FieldVisitor& visitor) {
  SkillEffect::Fields(visitor);
  visitor.Field("time", time);
  visitor.Field("damage", damage);
  visitor.Field("range", range);
  visitor.Field("stunChance", stunChance);
  visitor.Field("stunTime", stunTime);
  visitor.Field("applyBuffOnTarget", applyBuffOnTarget);
  visitor.Field("skillLevel", skillLevel);
}

}  // namespace kv
