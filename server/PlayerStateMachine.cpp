/*
 * Takes a player through idle, moving, casting, stunned and dead, one step per call. UpdateServer
 * picks the step for the present state; the step asks the player's events in a fixed order, acts
 * on the first that applies and returns the state to take next. Death comes first in every living
 * state. A cast begins in StartRequestedCast and ends in FinishCast, with player.currentSkill as
 * the link between them and -1 for no skill. Respawn leads out of DEAD.
 */
#include "server/PlayerStateMachine.h"

#include <cstdint>
#include <vector>

#include "core/skills/TargetDamageSkill.h"
#include "core/support/Extensions.h"
#include "core/support/Utils.h"
#include "core/tables/WholeNumber.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "net/NetworkStartPosition.h"
#include "net/NetworkTime.h"
#include "player/NavMeshAgent2D.h"
#include "player/Player.h"

namespace kv {
namespace {

void Stop(Player& player) { Extensions::ResetMovement(player.agent.get()); }

// Both go together: a nextTarget left behind would become the target when a later cast finishes.
void ClearTargets(Player& player) {
  player.target(nullptr);
  player.nextTarget(nullptr);
}

// Health at 0 in a living state: the death step.
bool Dies(Player& player) {
  if (!player.EventDied()) return false;
  player.OnDeath();
  return true;
}

// A stun stops the player where it stands.
bool StopsStunned(Player& player) {
  if (!player.EventStunned()) return false;
  Stop(player);
  return true;
}

// A cancel while no cast runs lets the targets go.
bool CancelsTargets(Player& player) {
  if (!player.EventCancelAction()) return false;
  ClearTargets(player);
  return true;
}

// Finishes the cast. A single-target hit is the game server's to resolve: the
// caster's damage and the skill's, through the damage rules; a hit on a player is
// logged, who hit whom with what for how much.
void FinishCast(Player& player, const Skill& skill) {
  // Read before FinishCastSkill, so the hit goes to the target the cast ended on, whatever that
  // call does to it.
  Entity* target = player.target();
  player.FinishCastSkill(skill);
  const auto* hurting = dynamic_cast<const TargetDamageSkill*>(&skill.data());
  // A cast that failed its last checks has let its skill go.
  if (!hurting || player.currentSkill == -1 || !target || !player.CanAttack(target)) return;
  // The log reports the health really lost: if 30 were left and a hit of 50 brought it to 0, it
  // says 30.
  const std::int64_t before = target->health();
  // Added in 64 bits, because 2000000000 plus 1000000000 is past the 32-bit range and would
  // overflow before the clamp.
  const std::int32_t amount = WholeNumber::Clamp<std::int32_t>(std::int64_t{player.damage()} +
                                                               hurting->CalculateDamageSkill(skill.level, player));
  player.DealDamageAt(target, amount, hurting->stunChance.Get(skill.level), hurting->stunTime.Get(skill.level), false,
                      false);
  hurting->SpawnEffectTarget(target);
  if (dynamic_cast<const Player*>(target))
    engine::Log::Info("hit: {} hit {} with {} for {} ({} health left)", player.name(), target->name(), skill.name(),
                      before - target->health(), target->health());
}

}  // namespace

// Returns the state to take and does not store it; an unknown state is logged and falls back to
// IDLE.
EntityState PlayerStateMachine::UpdateServer(Player& player) {
  const EntityState state = player.stateId();
  // A respawn asked for while alive is dropped: it must not wait for the next death.
  if (state != EntityState::DEAD) player.EventRespawn();
  switch (state) {
    case EntityState::IDLE: return UpdateServer_IDLE(player);
    case EntityState::MOVING: return UpdateServer_MOVING(player);
    case EntityState::CASTING: return UpdateServer_CASTING(player);
    case EntityState::STUNNED: return UpdateServer_STUNNED(player);
    case EntityState::DEAD: return UpdateServer_DEAD(player);
    default: break;
  }
  engine::Log::Error("invalid state:" + player.state());
  return EntityState::IDLE;
}

EntityState PlayerStateMachine::UpdateServer_IDLE(Player& player) {
  if (Dies(player)) return EntityState::DEAD;
  if (StopsStunned(player)) return EntityState::STUNNED;
  if (CancelsTargets(player)) return EntityState::IDLE;
  // A request that fails its checks falls through to the move test, so the player can set off in
  // the same step.
  if (player.EventSkillRequest() && StartRequestedCast(player)) return EntityState::CASTING;
  if (player.EventMoveStart()) return EntityState::MOVING;
  return EntityState::IDLE;
}

EntityState PlayerStateMachine::UpdateServer_MOVING(Player& player) {
  if (Dies(player)) return EntityState::DEAD;
  if (StopsStunned(player)) return EntityState::STUNNED;
  // Asked before cancel and skill request, so on the step that ends the walk those two are not
  // looked at; the idle step takes them up.
  if (player.EventMoveEnd()) return EntityState::IDLE;
  if (CancelsTargets(player)) return EntityState::MOVING;
  if (player.EventSkillRequest() && StartRequestedCast(player)) return EntityState::CASTING;
  return EntityState::MOVING;
}

EntityState PlayerStateMachine::UpdateServer_CASTING(Player& player) {
  if (Dies(player)) return EntityState::DEAD;
  // Unlike in the other states, a stun here has a cast to end as well; the same goes for a cancel
  // below.
  if (StopsStunned(player)) {
    player.CancelCastSkill();
    return EntityState::STUNNED;
  }
  if (player.EventCancelAction()) {
    player.CancelCastSkill();
    return EntityState::IDLE;
  }
  // The skill list changed under the cast.
  if (!player.EventSkillRequest()) return EntityState::IDLE;
  // A copy, taken only after EventSkillRequest has held for currentSkill; it stays valid when
  // currentSkill is reset further down.
  const Skill skill = player.skills[player.currentSkill];
  // Losing the target ends the cast only for skills that ask for it; others run on and FinishCast
  // checks the target again.
  if ((player.EventTargetDisappeared() || player.EventTargetDied()) && skill.cancelCastIfTargetDied()) {
    player.CancelCastSkill();
    player.target(nullptr);
    return EntityState::IDLE;
  }
  if (player.EventSkillFinished()) {
    FinishCast(player, skill);
    // Must follow FinishCast, which takes -1 for a failed cast and would skip the hit.
    player.currentSkill = -1;
    // The waiting target takes over only now, after the hit was dealt to the old one; with none
    // waiting, the old target stays.
    if (Entity* next = player.nextTarget()) {
      player.target(next);
      player.nextTarget(nullptr);
    }
    return EntityState::IDLE;
  }
  return EntityState::CASTING;
}

EntityState PlayerStateMachine::UpdateServer_STUNNED(Player& player) {
  if (Dies(player)) return EntityState::DEAD;
  // Dropping the targets does not shorten the stun; whether it is over is asked on a step without
  // a cancel.
  if (CancelsTargets(player)) return EntityState::STUNNED;
  if (player.EventStunned()) return EntityState::STUNNED;
  return EntityState::IDLE;
}

EntityState PlayerStateMachine::UpdateServer_DEAD(Player& player) {
  if (player.EventRespawn()) {
    Respawn(player);
    return EntityState::IDLE;
  }
  // Nothing to cancel for the dead.
  player.EventCancelAction();
  return EntityState::DEAD;
}

// Needs a currentSkill that is a valid index, so both callers ask EventSkillRequest first. On
// success the caller goes to CASTING; on failure it carries on in its own state.
bool PlayerStateMachine::StartRequestedCast(Player& player) {
  const Skill skill = player.skills[player.currentSkill];
  engine::Vector2 destination;
  // The checks stop at the first failure, so distance is measured only for a target that passed.
  // The destination is filled for the call's sake and not read here.
  if (player.CastCheckSelf(skill, true) && player.CastCheckTarget(skill) &&
      player.CastCheckDistance(skill, destination)) {
    player.StartCastSkill(skill);
    return true;
  }
  // The client walks into range and asks again.
  player.currentSkill = -1;
  return false;
}

// Moves the player to the nearest start position and then revives it, so it does not come back to
// life where it fell. With no start position it revives on the spot.
void PlayerStateMachine::Respawn(Player& player) {
  engine::World& world = player.world();
  const engine::Vector3 at = player.transform().position();
  const std::vector<engine::Transform*>& starts = engine::NetworkStartPosition::All(world);
  if (engine::Transform* start = Utils::GetNearestTransform(starts, {at.x, at.y})) {
    const engine::Vector3 there = start->position();
    const engine::Vector2 position{there.x, there.y};
    // A player with an agent is moved through it; otherwise the transform is set directly and
    // keeps its own z.
    if (NavMeshAgent2D* walker = player.agent.get()) walker->Warp(position);
    else player.transform().position({position.x, position.y, at.z});
    Entity::rpcForceWarp.Send(player, position);
  }
  player.Revive(1.0f);
  // Ends a stun from before the death, which could otherwise carry over into the new life.
  player.stunTimeEnd = 0;
  player.lastRespawnTime = world.Get<engine::NetworkTime>().time();
}

}  // namespace kv
