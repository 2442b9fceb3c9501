/*
 * Gives a buff to a victim found in one of two ways. A Player searches a circle ahead of itself
 * and takes what it finds as its new target; another caster uses the target it already has.
 * CheckTarget passes everyone and CheckDistance goes by the current target, so a player's real
 * victim is settled only in Apply.
 */
#include "core/skills/TargetDot.h"

#include <algorithm>
#include <vector>

#include "core/entity/Entity.h"
#include "core/skills/SkillArea.h"
#include "core/skills/SkillGeometry.h"
#include "core/support/Utils.h"
#include "engine/assets/Fields.h"
#include "engine/scene/Transform.h"
#include "physics/Collider2D.h"
#include "player/Player.h"

namespace kv {

bool TargetDot::CheckTarget(Entity&) const { return true; }

bool TargetDot::CheckDistance(Entity& caster, int skillLevel, engine::Vector2& destination) const {
  return SkillGeometry::TargetInReach(caster, castRange.Get(skillLevel), destination);
}

Entity* TargetDot::ChooseVictim(Entity& player, int skillLevel) const {
  const float range = castRange.Get(skillLevel);
  const engine::Vector2 position = SkillGeometry::PositionOf(player);
  // With range 4 and facing (1, 0) the centre is 2 ahead and the radius 4, so the circle reaches 6
  // ahead of the player but also 2 behind it.
  const engine::Vector2 centre = position + SkillGeometry::FacingOf(player) * (range / 2);
  const auto found = SkillArea::CollidersInCircle(player.world(), centre, range, Utils::layerCombat());
  std::vector<engine::Collider2D*> nearestFirst(found.begin(), found.end());
  const auto distance = [position](const engine::Collider2D* collider) {
    const engine::Vector3 at = collider->transform().position();
    return engine::Vector2::Distance({at.x, at.y}, position);
  };
  // Distance is measured from the player, not from the circle's centre. Colliders equally far away
  // keep the order in which the search returned them. The choice of the nearest candidate below
  // depends on this order carrying over into the entity list.
  std::stable_sort(nearestFirst.begin(), nearestFirst.end(),
                   [&](const auto* a, const auto* b) { return distance(a) < distance(b); });
  const std::vector<Entity*> candidates = SkillArea::EntitiesOf(nearestFirst);

  Entity* current = player.target();
  // A current target in the circle wins over nearer candidates, but only if it may be attacked;
  // otherwise the first attackable candidate is taken.
  if (current && std::find(candidates.begin(), candidates.end(), current) != candidates.end() &&
      player.CanAttack(current))
    return current;
  for (Entity* candidate : candidates)
    if (player.CanAttack(candidate)) return candidate;
  return nullptr;
}

bool TargetDot::Apply(Entity& caster, int skillLevel, Entity*) const {
  if (dynamic_cast<const Player*>(&caster)) {
    Entity* victim = ChooseVictim(caster, skillLevel);
    if (!victim) return false;
    // Storing the victim makes the next cast prefer it while it stays in the circle and
    // attackable.
    caster.target(victim);
    Give(caster, *victim, skillLevel);
    return true;
  }
  if (Entity* target = caster.target(); target && target->health() > 0) Give(caster, *target, skillLevel);
  return true;
}

void TargetDot::Fields(engine::FieldVisitor& visitor) {
  BuffSkill::Fields(visitor);
  visitor.Field("canBuffSelf", canBuffSelf);
  visitor.Field("canBuffOthers", canBuffOthers);
  visitor.Field("canBuffEnemies", canBuffEnemies);
}

}  // namespace kv
