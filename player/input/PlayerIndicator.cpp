// The local player's target marker: one instance, made from its template when
// first needed, on the thing targeted or on the ground walked to.
#include "engine/assets/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "player/Player.h"

namespace kv {

void Player::SetIndicatorViaParent(engine::Transform& parent) {
  if (!indicator && indicatorPrefab) indicator = &world().Instantiate(*indicatorPrefab, parent.position());
  engine::SceneObject* marker = indicator.get();
  if (!marker) return;
  marker->transform().SetParent(&parent, true);
  marker->transform().position(parent.position());
}

void Player::SetIndicatorViaPosition(engine::Vector2 pos) {
  if (!indicator && indicatorPrefab) indicator = &world().Instantiate(*indicatorPrefab, {pos.x, pos.y, 0});
  engine::SceneObject* marker = indicator.get();
  if (!marker) return;
  marker->transform().SetParent(nullptr, true);
  marker->transform().position({pos.x, pos.y, 0});
}

void Player::ClearIndicatorIfNoParent() {
  if (engine::SceneObject* marker = indicator.get(); marker && !marker->transform().parent()) world().Destroy(*marker);
}

}  // namespace kv
