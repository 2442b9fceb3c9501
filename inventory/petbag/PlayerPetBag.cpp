#include <algorithm>

#include "core/items/ScriptableItem.h"
#include "core/items/SummonableItem.h"
#include "core/support/SideCheck.h"
#include "engine/scene/World.h"
#include "inventory/operations/InventoryHolds.h"
#include "inventory/operations/ItemPopup.h"
#include "inventory/operations/ItemSlotMoves.h"
#include "inventory/petbag/PetColor.h"
#include "inventory/petbag/PetName.h"
#include "inventory/slots/InventoryWork.h"
#include "inventory/slots/SlotList.h"
#include "net/NetworkServer.h"
#include "player/Player.h"
#include "world/Pet.h"

namespace kv {
namespace {

// The filled pet-bag slot the pet commands may work on, or -1.
int PetSlot(const Player& player, std::int32_t index) {
  if (!player.m_PlayerSyncToOwner || !player.InventoryOperationsAllowed()) return -1;
  const SyncListItemSlot& bag = player.inventoryPet();
  return SlotList::InRange(bag, index) && bag[index].amount > 0 ? index : -1;
}

}  // namespace

// Only empty slots count: the add never stacks, and room it cannot use is no room.
bool Player::InventoryPetCanAdd(const Item& item, std::int32_t amount) const {
  return amount > 0 && inventoryPet().HasRoomFor(item, amount, false);
}

bool Player::InventoryPetAdd(const Item& item, std::int32_t amount) {
  return amount > 0 && inventoryPet().AddUnits(item, amount, false);
}

std::int32_t Player::InventoryPetCount(const Item& item) const { return inventoryPet().CountUnits(item); }

int Player::InventorTotalPet() const {
  const SyncListItemSlot& bag = inventoryPet();
  return static_cast<int>(std::ranges::count_if(bag, [](const ItemSlot& slot) { return slot.amount > 0; }));
}

bool Player::AlreadyHasPetName(const std::string& name) const {
  return inventoryPet().FindIndex([&name](const ItemSlot& s) { return s.amount > 0 && s.item.summonedName == name; }) !=
         -1;
}

void Player::SortInventoryPetBasic() { SlotList::Compact(inventoryPet(), inventoryPetSize); }

void Player::SwapItemInventoryPet(std::int32_t fromIndex, std::int32_t toIndex) {
  SlotList::Swap(inventoryPet(), fromIndex, toIndex);
}

bool Player::CanUnsummonPet() const {
  const Pet* pet = activePet();
  return pet && InventoryWork::IdleOrMoving(*this) && InventoryWork::IdleOrMoving(*pet);
}

void Player::PetUnsummon() {
  if (!ServerOnly<&Player::PetUnsummon>(world()) || !CanUnsummonPet()) return;
  world().Get<engine::NetworkServer>().Destroy(activePet()->sceneObject());
}

// The pet item kind reads the pet bag at the index and summons that slot's pet.
void Player::CmdUseInventoryPetItem(std::int32_t index) {
  if (PetSlot(*this, index) == -1) return;
  const ItemSlot slot = inventoryPet()[index];
  // Only a pet reads the index as a pet-bag slot; any other kind would take it for an inventory slot.
  const auto* usable = dynamic_cast<const PetItem*>(ScriptableItem::Find(slot.item.hash));
  if (usable && usable->CanUse(*this, index) && usable->Use(*this, index)) rpcUsedItem.Send(*this, slot.item);
}

void Player::CmdRemoveFromInventoryPet(std::int32_t index) {
  if (PetSlot(*this, index) == -1) return;
  ItemSlot slot = inventoryPet()[index];
  const ScriptableItem* data = ScriptableItem::Find(slot.item.hash);
  if (!data || !data->destroyable || slot.item.summoned) return;
  slot.amount = 0;
  inventoryPet().Set(index, slot);
}

void Player::CmdSortInventoryPet() {
  if (m_PlayerSyncToOwner) SortInventoryPetBasic();
}

void Player::CmdRenamePet(std::int32_t index, const std::string& name) {
  if (!m_PlayerSyncToOwner) return;
  if (!PetName::IsValid(name)) return ItemPopup::Refusal(*this, "invalid name");
  if (AlreadyHasPetName(name)) return ItemPopup::Refusal(*this, name + " is already taken");
  // An empty slot has no pet to name, and nothing is used up for it.
  if (PetSlot(*this, index) == -1) return;
  ItemSlot slot = inventoryPet()[index];
  const int rename = GetInventoryIndexByName("Pet rename");
  if (!slot.item.summonedName.empty() && rename == -1) return ItemPopup::Refusal(*this, "You need a Pet rename");
  if (rename != -1 && InventoryHolds::Holds(*this, rename)) return;
  // The pet out in the world keeps the name by which it finds its slot.
  Pet* pet = activePet();
  if (pet && slot.item.summoned == &pet->sceneObject() && pet->name() == slot.item.summonedName) pet->name(name);
  if (rename != -1) ItemSlotMoves::TakeOne(inventory, rename);
  slot.item.summonedName = name;
  inventoryPet().Set(index, slot);
}

void Player::CmdSwitchPetColor(std::int32_t petIndex) {
  if (PetSlot(*this, petIndex) == -1) return;
  const int brush = GetInventoryIndexByName("Pet brush");
  if (brush == -1) return ItemPopup::Refusal(*this, "You need Pet Brush");
  if (InventoryHolds::Holds(*this, brush)) return;
  PetUnsummon();
  ItemSlot slot = inventoryPet()[petIndex];
  slot.item.summonedCP = PetColor::Next(slot.item.summonedCP, world().random().Range(2.0f, 5.0f));
  inventoryPet().Set(petIndex, slot);
  ItemSlotMoves::TakeOne(inventory, brush);
}

}  // namespace kv
