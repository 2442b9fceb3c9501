/*
 * Moves whole stacks between a player's inventory and bank, and swaps, merges, sorts and searches
 * the bank's slots. Both transfers copy the source slot, add the copy to the other side and clear
 * the source only when the add succeeded, so a refused add leaves the stack where it was.
 */
#include "inventory/operations/InventoryHolds.h"
#include "inventory/operations/InventorySort.h"
#include "inventory/slots/InventoryWork.h"
#include "inventory/slots/SlotList.h"
#include "player/GameServer.h"
#include "player/Player.h"

namespace kv {

bool Player::InventoryBankCanAdd(const Item& item, std::int32_t amount) const {
  // The amount is tested first, so zero and negative amounts never reach the slot list.
  return amount > 0 && inventoryBank().HasRoomFor(item, amount);
}

bool Player::InventoryBankAdd(const Item& item, std::int32_t amount) {
  return amount > 0 && inventoryBank().AddUnits(item, amount);
}

void Player::BankToInventory(std::int32_t index) {
  SyncListItemSlot& bank = inventoryBank();
  if (!SlotList::InRange(bank, index)) return;
  const ItemSlot slot = bank[index];
  // An empty slot has nothing to move, and the transfer also stops when the add would touch a held
  // inventory slot.
  if (slot.amount <= 0 || InventoryWork::AddTouchesHeld(*this, slot.item)) return;
  if (!InventoryAdd(slot.item, slot.amount)) return;
  bank.Set(index, ItemSlot());
}

void Player::SwapItemInventoryBank(std::int32_t fromIndex, std::int32_t toIndex) {
  SlotList::Swap(inventoryBank(), fromIndex, toIndex);
}

bool Player::MergeItemsBank(std::int32_t fromIndex, std::int32_t toIndex) {
  return SlotList::Merge(inventoryBank(), fromIndex, toIndex);
}

void Player::SortInventoryBankBasic() { InventorySort::SortBasic(inventoryBank()); }

int Player::GetBankIndexByName(std::string_view itemName) const { return SlotList::IndexByName(inventoryBank(), itemName); }

void Player::CmdInventoryToBank(std::int32_t index) {
  // The range test must come before the hold test and the read, which both use the index.
  if (!m_PlayerSyncToOwner || !SlotList::InRange(inventory, index) || InventoryHolds::Holds(*this, index)) return;
  const ItemSlot slot = inventory[index];
  // The whole stack or nothing: the add tests the room first.
  if (slot.amount <= 0 || !InventoryBankAdd(slot.item, slot.amount)) return;
  inventory.Set(index, ItemSlot());
}

void Player::CmdBankToInventory(std::int32_t index) { BankToInventory(index); }

void Player::CmdSortInventoryBank() {
  // The request goes through the world's GameServer; without one nothing is sorted.
  if (GameServer* server = GameServer::In(world())) server->CmdSortInventoryBank(*this);
}

}  // namespace kv
