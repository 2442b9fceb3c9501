// The inventory commands: moves, stacks, splits, the trash, unbinding and the sort.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/items/ScriptableItem.h"
#include "engine/runtime/Log.h"
#include "inventory/operations/InventoryHolds.h"
#include "inventory/operations/InventorySort.h"
#include "inventory/operations/ItemPopup.h"
#include "inventory/operations/ItemSlotMoves.h"
#include "player/Player.h"

namespace kv {
namespace {

bool Inside(const SyncListItemSlot& slots, int index) { return index >= 0 && index < slots.size(); }

// The state allows inventory work and no trade or craft holds the slots.
bool MayChange(const Player& player, std::initializer_list<int> indices) {
  if (!player.InventoryOperationsAllowed()) return false;
  for (const int index : indices)
    if (!Inside(player.inventory, index) || InventoryHolds::Holds(player, index)) return false;
  return true;
}

// Throwing away is for destroyable items whose companion is not out.
bool MayThrowAway(const ItemSlot& slot) { return slot.item.destroyable() && !slot.item.summoned; }

}  // namespace

bool Player::InventoryOperationsAllowed() const {
  const std::string& now = state();
  return now == "IDLE" || now == "MOVING" || now == "CASTING" || now == "MOVING_AND_CASTING";
}

void Player::SwapItemInventory(int fromIndex, int toIndex) {
  if (!Inside(inventory, fromIndex) || !Inside(inventory, toIndex) || fromIndex == toIndex) return;
  ItemSlotMoves::Swap(inventory, fromIndex, toIndex);
}

bool Player::MergeItems(int fromIndex, int toIndex) {
  if (!Inside(inventory, fromIndex) || !Inside(inventory, toIndex) || fromIndex == toIndex) return false;
  return ItemSlotMoves::Merge(inventory, fromIndex, inventory, toIndex);
}

void Player::SortInventoryBasic() { InventorySort::SortBasic(inventory); }

int Player::GetItemAmountInInventory(const std::string& p_ItemName) const {
  std::int64_t amount = 0;
  for (const ItemSlot& slot : inventory)
    if (slot.amount > 0 && slot.item.name() == p_ItemName) amount += slot.amount;
  return static_cast<int>(std::min<std::int64_t>(amount, INT32_MAX));
}

ItemSlot Player::GetItemSlotInInventory(const std::string& p_ItemName) const {
  const int index = GetInventoryIndexByName(p_ItemName);
  return index == -1 ? ItemSlot() : inventory[index];
}

void Player::CmdSwapInventoryTrash(std::int32_t inventoryIndex) {
  if (!MayChange(*this, {inventoryIndex})) return;
  ItemSlot slot = inventory[inventoryIndex];
  if (slot.amount <= 0 || !MayThrowAway(slot)) return;
  // What the trash held is gone.
  ItemSlotMoves::SetWhole(trash, slot);
  slot.amount = 0;
  inventory.Set(inventoryIndex, slot);
}

void Player::CmdSwapTrashInventory(std::int32_t inventoryIndex) {
  if (!MayChange(*this, {inventoryIndex})) return;
  const ItemSlot slot = inventory[inventoryIndex];
  // Taking the trash back onto an occupied slot throws that slot's item away.
  if (slot.amount > 0 && !MayThrowAway(slot)) return;
  inventory.SetWhole(inventoryIndex, trash.get());
  ItemSlotMoves::SetWhole(trash, slot);
}

void Player::CmdSwapInventoryInventory(std::int32_t fromIndex, std::int32_t toIndex) {
  if (!MayChange(*this, {fromIndex, toIndex})) return;
  SwapItemInventory(fromIndex, toIndex);
}

void Player::CmdInventoryMerge(std::int32_t fromIndex, std::int32_t toIndex) {
  if (!MayChange(*this, {fromIndex, toIndex})) return;
  MergeItems(fromIndex, toIndex);
}

void Player::CmdInventorySplit(std::int32_t fromIndex, std::int32_t toIndex, std::int32_t number) {
  if (toIndex == -1) {
    toIndex = FirstInventorySpace();
    if (toIndex == -1) {
      ItemPopup::Refusal(*this, "No inventory space");
      return;
    }
  }
  engine::Log::Info("Split here " + std::to_string(fromIndex) + " to " + std::to_string(toIndex));
  if (!MayChange(*this, {fromIndex, toIndex}) || fromIndex == toIndex) return;
  ItemSlot source = inventory[fromIndex];
  if (source.amount < 2 || number < 1 || number >= source.amount || inventory[toIndex].amount > 0) return;
  // A companion belongs to one slot alone.
  if (source.item.summoned) return;
  source.amount -= number;
  inventory.Set(fromIndex, source);
  inventory.SetWhole(toIndex, ItemSlot(source.item, number));
}

void Player::CmdSortInventory() {
  // Any state; but never under a trade offer or a craft, whose indices would then name other items.
  if (InventoryHolds::HoldsAny(*this)) return;
  InventorySort::Sort(inventory);
}

void Player::CmdUnbindItem(std::int32_t indexItem) {
  if (GetInventoryIndexByName("Unbind item") == -1) {
    ItemPopup::Refusal(*this, "You need Grail of skills");
    return;
  }
  if (!Inside(inventory, indexItem) || InventoryHolds::HoldsAny(*this)) return;
  const ItemSlot bound = inventory[indexItem];
  if (bound.amount <= 0 || bound.item.linked == 0) return;
  Item unbound = bound.item;
  unbound.linked = 0;
  inventory.Set(indexItem, ItemSlot(bound.item, 0));
  // The emptied slot makes room for the stack, unless it held more than a stack
  // (foreign data): then the slot is put back and nothing is used up.
  if (!InventoryAdd(unbound, bound.amount)) {
    inventory.SetWhole(indexItem, bound);
    return;
  }
  ItemSlotMoves::TakeOne(inventory, GetInventoryIndexByName("Unbind item"));
}

}  // namespace kv
