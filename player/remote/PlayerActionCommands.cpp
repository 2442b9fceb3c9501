#include <string>

#include "core/support/Utils.h"
#include "engine/scene/World.h"
#include "net/NetworkIdentity.h"
#include "net/NetworkServer.h"
#include "net/NetworkTime.h"
#include "player/Player.h"
#include "world/Mount.h"

namespace kv {
namespace {

bool CanUseSkills(const std::string& state) {
  return state == "IDLE" || state == "MOVING" || state == "CASTING" || state == "MOVING_AND_CASTING";
}

}  // namespace

// The server only stores the wish: the state machine starts the cast.
void Player::CmdUseSkill(std::int32_t skillIndex, engine::Vector2 direction) {
  if (isFreeze() || !CanUseSkills(state())) return;
  // Another index now would end the running cast without its cast time.
  if (CastRunning()) return;
  // Using a skill dismounts.
  if (IsMounted()) world().Get<engine::NetworkServer>().Destroy(activeMount()->sceneObject());
  const Skill& skill = skills[skillIndex];
  if (skill.level <= 0 || !skill.IsReady(Now())) return;
  currentSkill = skillIndex;
  lookDirection = Utils::OrthonormalVector2(direction, lookDirection);
}

void Player::CmdSetTarget(engine::NetworkIdentity* ni) {
  Entity* entity = ni ? ni->GetComponent<Entity>() : nullptr;
  if (!entity) return;
  const std::string& now = state();
  if (now == "IDLE" || now == "MOVING" || now == "STUNNED") target(entity);
  else if (now == "CASTING" || now == "MOVING_AND_CASTING") nextTarget(entity);
}

void Player::CmdSetLookDirection(engine::Vector2 newLookDirection) {
  // A body lying dead keeps facing where it fell.
  if (health() == 0) return;
  lookDirection = Utils::OrthonormalVector2(newLookDirection, lookDirection);
  rpcSetLookDirection.Send(*this, lookDirection);
}

void Player::RpcSetLookDirection(engine::Vector2 newLookDirection) {
  // The owner turns itself.
  if (!isLocalPlayer()) lookDirection = Utils::OrthonormalVector2(newLookDirection, lookDirection);
}

void Player::CmdRespawn() { cmdEvents.insert("Respawn"); }

void Player::CmdCancelAction() { cmdEvents.insert("CancelAction"); }

}  // namespace kv
