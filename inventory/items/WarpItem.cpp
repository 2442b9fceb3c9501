/*
 * Runs the base class's Use, moves the player here, then sends the same position through
 * rpcForceWarp and clears the target.
 */
#include "inventory/items/WarpItem.h"

#include "player/NavMeshAgent2D.h"
#include "player/Player.h"

namespace kv {

bool WarpItem::Use(Player& player, int inventoryIndex) const {
  UsableItem::Use(player, inventoryIndex);
  // Without an agent the transform is set directly, keeping its z because position holds only x
  // and y.
  if (NavMeshAgent2D* walker = player.agent.get()) walker->Warp(position);
  else player.transform().position({position.x, position.y, player.transform().position().z});
  Entity::rpcForceWarp.Send(player, position);
  player.target(nullptr);
  return true;
}

void WarpItem::Fields(engine::FieldVisitor& visitor) {
  UsableItem::Fields(visitor);
  visitor.Field("position", position);
}

}  // namespace kv
