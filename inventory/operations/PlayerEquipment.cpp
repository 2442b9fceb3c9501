// Equipment: equipping by swap (which binds), unequipping, topping stacks up
// between inventory and equipment, and dyeing.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/items/EquipmentItem.h"
#include "core/items/ScriptableItem.h"
#include "core/support/SideCheck.h"
#include "core/support/Utils.h"
#include "inventory/operations/InventoryHolds.h"
#include "inventory/operations/ItemSlotMoves.h"
#include "player/Player.h"

namespace kv {
namespace {

// Both indices name slots, the state allows inventory work and no trade or craft holds the inventory slot.
bool MayExchange(const Player& player, int inventoryIndex, int equipmentIndex) {
  return player.InventoryOperationsAllowed() && inventoryIndex >= 0 && inventoryIndex < player.inventory.size() &&
         equipmentIndex >= 0 && equipmentIndex < player.equipment.size() &&
         !InventoryHolds::Holds(player, inventoryIndex);
}

// A colour channel as a byte: held within 0..1 (a channel that is no number is 0), times 255, truncated.
std::uint8_t ChannelByte(float channel) {
  if (!(channel > 0)) return 0;
  return static_cast<std::uint8_t>(std::min(channel, 1.0f) * 255.0f);
}

}  // namespace

void Player::SwapInventoryEquip(int inventoryIndex, int equipmentIndex) {
  if (!ServerOnly<&Player::SwapInventoryEquip>(world())) return;
  if (!MayExchange(*this, inventoryIndex, equipmentIndex)) return;
  ItemSlot entering = inventory[inventoryIndex];
  if (entering.amount > 0) {
    const auto* equipmentItem = dynamic_cast<const EquipmentItem*>(ScriptableItem::Find(entering.item.hash));
    if (!equipmentItem || !equipmentItem->CanEquip(*this, inventoryIndex, equipmentIndex)) return;
  }
  const ItemSlot leaving = equipment[equipmentIndex];
  entering.item.linked = 1;
  equipment.SetWhole(equipmentIndex, entering);
  inventory.SetWhole(inventoryIndex, leaving);
}

void Player::MergeInventoryEquip(int inventoryIndex, int equipmentIndex) {
  if (!ServerOnly<&Player::MergeInventoryEquip>(world())) return;
  if (!MayExchange(*this, inventoryIndex, equipmentIndex)) return;
  // The units that enter the equipment are equipped, so bound.
  ItemSlotMoves::Merge(inventory, inventoryIndex, equipment, equipmentIndex, true);
}

void Player::CmdSwapInventoryEquip(std::int32_t inventoryIndex, std::int32_t equipmentIndex) {
  SwapInventoryEquip(inventoryIndex, equipmentIndex);
}

void Player::CmdMergeInventoryEquip(std::int32_t inventoryIndex, std::int32_t equipmentIndex) {
  MergeInventoryEquip(inventoryIndex, equipmentIndex);
}

void Player::CmdMergeEquipInventory(std::int32_t equipmentIndex, std::int32_t inventoryIndex) {
  if (!MayExchange(*this, inventoryIndex, equipmentIndex)) return;
  // Bound units go back only onto a stack of bound ones.
  ItemSlotMoves::Merge(equipment, equipmentIndex, inventory, inventoryIndex);
}

void Player::CmdUnequip(std::int32_t index) {
  if (index < 0 || index >= equipment.size() || equipment[index].amount <= 0) return;
  const int space = FirstInventorySpace();
  if (space != -1) SwapInventoryEquip(space, index);
}

bool Player::DyeItem(const std::string& category, engine::Color color) {
  int candidate = -1;
  const int slots = std::min(equipment.size(), static_cast<int>(equipmentInfo.size()));
  for (int i = 0; i < slots; ++i)
    if (equipment[i].amount > 0 && equipmentInfo[static_cast<std::size_t>(i)].requiredCategory == category)
      candidate = i;
  if (candidate == -1) return false;
  DyeItemIndex(candidate, color);
  return true;
}

void Player::DyeItemIndex(int index, engine::Color color) {
  if (!isServer() || index < 0 || index >= equipment.size()) return;
  ItemSlot slot = equipment[index];
  // An empty slot has no item to dye.
  if (slot.amount <= 0) return;
  slot.item.dye = Utils::ConvertRGBToInt(ChannelByte(color.r), ChannelByte(color.g), ChannelByte(color.b), 255);
  // Written as a new slot: the same colour again still reaches the observers.
  equipment.Set(index, ItemSlot());
  equipment.Set(index, slot);
}

}  // namespace kv
