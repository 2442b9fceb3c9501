/*
 * Moves the caster in one jump along its facing to a point on the navigation mesh. No target is
 * needed, so the work lies in Apply: find the landing point, require a complete path to it, warp,
 * announce the warp, show the effect, and go back if the agent ended up off the mesh.
 */
#include "core/skills/TeleportationSkill.h"

#include "core/entity/Entity.h"
#include "core/skills/effects/OneTimeTargetSkillEffect.h"
#include "core/skills/SkillGeometry.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Template.h"
#include "player/NavMeshAgent2D.h"
#include "player/NavMeshPath2D.h"
#include "player/NavMeshUtils2D.h"
#include "player/movement/NetworkNavMeshAgentRubberbanding2D.h"

namespace kv {

bool TeleportationSkill::CheckTarget(Entity&) const { return true; }

bool TeleportationSkill::CheckDistance(Entity& caster, int, engine::Vector2& destination) const {
  return SkillGeometry::AtCaster(caster, destination);
}

bool TeleportationSkill::Apply(Entity& caster, int skillLevel, Entity*) const {
  NavMeshAgent2D* agent = caster.agent.get();
  const engine::Vector2 facing = SkillGeometry::FacingOf(caster);
  if (!agent || facing == engine::Vector2::zero()) return false;
  // From (2, 3) with facing (1, 0) and distance 5 the ray aims at (7, 3); a hit on the way gives a
  // nearer landing point.
  const engine::Vector2 landing = NavMeshUtils2D::FirstHitOnRayCastNavMesh(
      *agent, agent->truePosition() + facing * distance.Get(skillLevel));
  NavMeshPath2D path;
  // A partial path is refused too. Nothing has moved yet, so failing here needs no undoing.
  if (!agent->CalculatePath(landing, path) || path.status != engine::NavMeshPathStatus::PathComplete) return false;

  // Kept from before the warp as the point to return to.
  const engine::Vector2 before = SkillGeometry::PositionOf(caster);
  // Every observer, the caster's own client included, jumps with it.
  auto* movement = caster.GetComponent<NetworkNavMeshAgentRubberbanding2D>();
  agent->Warp(landing);
  if (movement) movement->SendWarped(landing);
  SpawnEffectCaster(caster);
  // This can only be tested after the warp. The way back is announced as well, or observers would
  // stay at the landing point; the cast still counts as done.
  if (!agent->isOnNavMesh()) {
    agent->Warp(before);
    if (movement) movement->SendWarped(before);
  }
  return true;
}

void TeleportationSkill::SpawnEffectCaster(Entity& caster) const {
  OneTimeTargetSkillEffect::Show(effectCaster, caster, caster);
}

void TeleportationSkill::Fields(engine::FieldVisitor& visitor) {
  ScriptableSkill::Fields(visitor);
  visitor.Field("distance", distance);
  visitor.Field("effectCaster", effectCaster);
}

}  // namespace kv
