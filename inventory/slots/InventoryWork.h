#pragma once

#include <string>

namespace kv {

class Entity;
class Player;
struct Item;

// When the player's slots may change, and how a refusal is told. Inventory
// commands run only in the states "IDLE", "MOVING", "CASTING" and
// "MOVING_AND_CASTING"; dropping, picking up and sending pets back only while
// idle or moving. A trade offer or a crafting slot names inventory slots by
// index: those slots must stay as they are, so that what is offered or crafted
// is what the player placed there.
class InventoryWork {
 public:
  static bool Allowed(const Player& player);
  static bool IdleOrMoving(const Entity& entity);
  // A trade offer or a crafting slot names the inventory slot.
  static bool Held(const Player& player, int inventoryIndex);
  // Adding the item could change a held slot: one it would stack onto, or an
  // empty one it could fill.
  static bool AddTouchesHeld(const Player& player, const Item& item);
  // The refusal pop-up, red, to the owner alone.
  static void Refuse(Player& player, const std::string& message);
};

}  // namespace kv
