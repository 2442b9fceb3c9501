/*
 * Where the bank is empty, its size decides how many slots are added; otherwise the slot count
 * decides the size, so the two agree afterwards.
 */
#include "server/StandInBank.h"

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

}  // namespace kv
