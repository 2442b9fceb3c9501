#pragma once

namespace kv {

class Entity;
class Player;
struct Item;

// When the drops, pick-ups and pets may change slots. Dropping, picking up and
// sending pets back happen only while idle or moving. A trade offer or a
// crafting slot names inventory slots by index: an add must leave such slots as
// they are, so that what is offered or crafted is what the player placed there.
class InventoryWork {
 public:
  static bool IdleOrMoving(const Entity& entity);
  // Adding the item could change a held slot: one it would stack onto, or an
  // empty one it could fill.
  static bool AddTouchesHeld(const Player& player, const Item& item);
};

}  // namespace kv
