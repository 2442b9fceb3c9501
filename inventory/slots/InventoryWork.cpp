#include "inventory/slots/InventoryWork.h"

#include <algorithm>

#include "player/Player.h"

namespace kv {

bool InventoryWork::Allowed(const Player& player) {
  const std::string& state = player.state();
  return IdleOrMoving(player) || state == "CASTING" || state == "MOVING_AND_CASTING";
}

bool InventoryWork::IdleOrMoving(const Entity& entity) {
  const std::string& state = entity.state();
  return state == "IDLE" || state == "MOVING";
}

bool InventoryWork::Held(const Player& player, int inventoryIndex) {
  return player.tradeOfferItems.Contains(inventoryIndex) ||
         std::ranges::find(player.craftingIndices, inventoryIndex) != player.craftingIndices.end();
}

bool InventoryWork::AddTouchesHeld(const Player& player, const Item& item) {
  for (int i = 0; i < player.inventory.size(); ++i) {
    const ItemSlot& slot = player.inventory[i];
    if ((slot.amount <= 0 || slot.item == item) && Held(player, i)) return true;
  }
  return false;
}

void InventoryWork::Refuse(Player& player, const std::string& message) {
  Player::targetSoftPopup.Send(player, 214, 68, 43, message);
}

}  // namespace kv
