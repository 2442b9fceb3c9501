/*
 * Answers the yes-or-no questions that drive the player's state machine, from health, target,
 * skills, movement, trade, crafting and stun time. Most are plain reads, but EventCraftingStarted,
 * EventRespawn and EventCancelAction consume the request they report, so asking twice gives true
 * at most once per request.
 */
#include <string>

#include "player/Player.h"

namespace kv {

// What the server state machine tests, in the order its handlers ask.

// The stored health: a player's maximum is never 0, and reading it costs the stat sums.
bool Player::EventDied() const { return _health.get() == 0; }

bool Player::EventTargetDisappeared() const { return target() == nullptr; }

bool Player::EventTargetDied() const {
  const Entity* current = target();
  return current && current->health() == 0;
}

// Also the bounds check for the two methods below, which index the skill list only after it holds.
bool Player::EventSkillRequest() const { return 0 <= currentSkill && currentSkill < skills.size(); }

bool Player::EventSkillFinished() const {
  return EventSkillRequest() && skills[currentSkill].CastTimeRemaining(Now()) == 0;
}

bool Player::CastRunning() const { return EventSkillRequest() && skills[currentSkill].IsCasting(Now()); }

// Reports the mismatch between the state's name and the actual movement, so it stays true until
// the state changes or the movement stops.
bool Player::EventMoveStart() const {
  const std::string& now = state();
  return now != "MOVING" && now != "MOVING_AND_CASTING" && IsMoving();
}

bool Player::EventMoveEnd() const {
  const std::string& now = state();
  return (now == "MOVING" || now == "MOVING_AND_CASTING") && !IsMoving();
}

// A trade starts only when the request is mutual: the other player's own request has to name this
// player.
bool Player::EventTradeStarted() const {
  const Player* other = FindPlayerFromTradeInvitation();
  if (!other) return false;
  const engine::NullableString& asked = other->tradeRequestFrom.get();
  return asked && *asked == name();
}

bool Player::EventTradeDone() const {
  const engine::NullableString& from = tradeRequestFrom.get();
  return state() == "TRADING" && (!from || from->empty());
}

bool Player::EventCraftingStarted() {
  const bool requested = craftingRequested;
  craftingRequested = false;
  return requested;
}

bool Player::EventCraftingDone() const { return state() == "CRAFTING" && craftingTimeEnd < Now(); }

bool Player::EventStunned() const { return stunTimeEnd >= Now(); }

bool Player::EventRespawn() { return !cmdEvents.empty() && cmdEvents.erase("Respawn") > 0; }

bool Player::EventCancelAction() { return !cmdEvents.empty() && cmdEvents.erase("CancelAction") > 0; }

}  // namespace kv
