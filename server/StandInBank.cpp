#include "server/StandInBank.h"

#include "core/items/ExtendBankItem.h"
#include "inventory/operations/ItemSlotMoves.h"
#include "inventory/slots/SlotList.h"
#include "player/Player.h"

namespace kv {

void StandInBank::Size(Player& player) {
  if (!player.m_PlayerSyncToOwner) return;
  SyncListItemSlot& bank = player.inventoryBank();
  if (bank.empty()) {
    for (int i = 0; i < player.inventoryBankSize(); ++i) bank.Add(ItemSlot());
  } else {
    player.inventoryBankSize(bank.size());
  }
  SyncListItemSlot& pets = player.inventoryPet();
  if (pets.empty())
    for (int i = 0; i < player.inventoryPetSize; ++i) pets.Add(ItemSlot());
}

bool StandInBank::Extend(Player& player, const ExtendBankItem& item, int inventoryIndex) {
  if (!player.m_PlayerSyncToOwner || !SlotList::InRange(player.inventory, inventoryIndex) ||
      player.inventory[inventoryIndex].amount <= 0)
    return false;
  SyncListItemSlot& bank = player.inventoryBank();
  if (item.extendValue <= 0 || item.extendValue > kMaxSize - bank.size()) return false;
  for (int i = 0; i < item.extendValue; ++i) bank.Add(ItemSlot());
  player.inventoryBankSize(bank.size());
  ItemSlotMoves::TakeOne(player.inventory, inventoryIndex);
  return true;
}

}  // namespace kv
