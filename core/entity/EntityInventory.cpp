/*
 * Answers questions about an entity's inventory and equipment and takes items out or in. A slot
 * counts as occupied only while its amount is above 0, and the lookups test that before they look
 * at the item. Adding, counting and the room check are left to the inventory list, while removal
 * walks the slots here.
 */
#include <algorithm>
#include <vector>

#include "core/entity/Entity.h"
#include "core/items/WeaponItem.h"
#include "engine/scene/World.h"

namespace kv {
namespace {

// The amount is tested first, so the item data of an empty slot is not looked up.
bool IsWeapon(const ItemSlot& slot) { return slot.amount > 0 && dynamic_cast<const WeaponItem*>(&slot.item.data()); }

}  // namespace

int Entity::InventorySlotsOccupied() const {
  return static_cast<int>(std::count_if(inventory.begin(), inventory.end(), [](const ItemSlot& s) { return s.amount > 0; }));
}

int Entity::InventorySlotsFree() const {
  return static_cast<int>(std::count_if(inventory.begin(), inventory.end(), [](const ItemSlot& s) { return s.amount <= 0; }));
}

int Entity::FirstInventorySpace() const {
  return inventory.FindIndex([](const ItemSlot& slot) { return slot.amount <= 0; });
}

int Entity::GetInventoryIndexByName(std::string_view itemName) const {
  // An empty slot's stale item is never read.
  return inventory.FindIndex([itemName](const ItemSlot& slot) { return slot.amount > 0 && slot.item.name() == itemName; });
}

std::int32_t Entity::InventoryCount(const Item& item) const { return inventory.CountUnits(item); }

bool Entity::InventoryCanAdd(const Item& item, std::int32_t amount) const { return inventory.HasRoomFor(item, amount); }

bool Entity::InventoryAdd(const Item& item, std::int32_t amount) { return inventory.AddUnits(item, amount); }

bool Entity::InventoryRemove(const Item& item, std::int32_t amount) {
  // All or nothing: what the slots do not hold is never half taken.
  if (InventoryCount(item) < amount) return false;
  for (int i = 0; i < inventory.size(); ++i) {
    if (inventory[i].amount <= 0 || !(inventory[i].item == item)) continue;
    // Works on a copy and writes it back through Set. Removing 7 from stacks of 5 and 4 empties
    // the first, leaves 2 to take, and ends with 2 in the second.
    ItemSlot slot = inventory[i];
    amount -= slot.DecreaseAmount(amount);
    inventory.Set(i, slot);
    if (amount == 0) return true;
  }
  return false;
}

int Entity::GetEquipmentIndexByName(std::string_view itemName) const {
  return equipment.FindIndex([itemName](const ItemSlot& slot) { return slot.amount > 0 && slot.item.name() == itemName; });
}

int Entity::GetEquippedWeaponIndex() const { return equipment.FindIndex(&IsWeapon); }

std::string Entity::GetEquippedWeaponCategory() const {
  const int index = GetEquippedWeaponIndex();
  // The static_cast holds because IsWeapon has already proved the type of this slot's item.
  return index == -1 ? std::string() : static_cast<const WeaponItem&>(equipment[index].item.data()).category;
}

// Draws among the slots holding exactly one unit, so stacks of two or more are never picked; -1 if
// there are none.
int Entity::GetRandomEquipmentIndex() {
  std::vector<int> single;
  for (int i = 0; i < equipment.size(); ++i)
    if (equipment[i].amount == 1) single.push_back(i);
  if (single.empty()) return -1;
  return single[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(single.size())))];
}

}  // namespace kv
