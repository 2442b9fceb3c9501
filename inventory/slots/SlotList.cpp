#include "inventory/slots/SlotList.h"

#include <algorithm>
#include <string>

#include "core/items/ScriptableItem.h"
#include "core/tables/WholeNumber.h"
#include "engine/runtime/Log.h"
#include "inventory/operations/ItemSlotMoves.h"

namespace kv {
namespace {

bool Joins(const ItemSlot& slot, const Item& item) { return slot.amount > 0 && slot.item.StacksWith(item); }

}  // namespace

bool SlotList::CanAdd(const SyncListItemSlot& list, const Item& item, std::int32_t amount, bool ontoStacks) {
  if (amount <= 0) return false;
  std::int64_t missing = amount;
  for (const ItemSlot& slot : list) {
    if (slot.amount <= 0) missing -= item.maxStack();
    else if (ontoStacks && Joins(slot, item)) missing -= std::max<std::int64_t>(std::int64_t{slot.item.maxStack()} - slot.amount, 0);
    if (missing <= 0) return true;
  }
  return false;
}

bool SlotList::Add(SyncListItemSlot& list, const Item& item, std::int32_t amount, bool ontoStacks) {
  if (!CanAdd(list, item, amount, ontoStacks)) return false;
  for (int i = 0; ontoStacks && i < list.size() && amount > 0; ++i) {
    if (!Joins(list[i], item)) continue;
    ItemSlot slot = list[i];
    amount -= slot.IncreaseAmount(amount);
    list.SetWhole(i, slot);
  }
  for (int i = 0; i < list.size() && amount > 0; ++i) {
    if (list[i].amount > 0) continue;
    const std::int32_t put = std::min(amount, item.maxStack());
    list.SetWhole(i, ItemSlot(item, put));
    amount -= put;
  }
  if (amount <= 0) return true;
  engine::Log::Error("inventory add failed: " + item.name() + " " + std::to_string(amount));
  return false;
}

bool SlotList::Swap(SyncListItemSlot& list, int fromIndex, int toIndex) {
  if (!InRange(list, fromIndex) || !InRange(list, toIndex) || fromIndex == toIndex) return false;
  ItemSlotMoves::Swap(list, fromIndex, toIndex);
  return true;
}

bool SlotList::Merge(SyncListItemSlot& list, int fromIndex, int toIndex) {
  if (!InRange(list, fromIndex) || !InRange(list, toIndex) || fromIndex == toIndex) return false;
  return ItemSlotMoves::Merge(list, fromIndex, list, toIndex);
}

bool SlotList::Compact(SyncListItemSlot& list, int count) {
  const int n = std::min(count, list.size());
  bool moved = false;
  // A swap at (i - 1, i) can only open a gap at (i - 2, i - 1): the scan goes on
  // from there, which swaps in the same order as starting over from the front.
  for (int i = 1; i < n; ++i) {
    if (list[i].amount <= 0 || list[i - 1].amount > 0) continue;
    Swap(list, i, i - 1);
    moved = true;
    i = std::max(i - 2, 0);
  }
  return moved;
}

std::int32_t SlotList::Count(const SyncListItemSlot& list, const Item& item) {
  std::int64_t count = 0;
  for (const ItemSlot& slot : list)
    if (slot.amount > 0 && slot.item == item) count += slot.amount;
  return WholeNumber::Clamp<std::int32_t>(count);
}

int SlotList::IndexByName(const SyncListItemSlot& list, std::string_view itemName) {
  return list.FindIndex([itemName](const ItemSlot& slot) {
    const ScriptableItem* data = slot.amount > 0 ? ScriptableItem::Find(slot.item.hash) : nullptr;
    return data && data->name() == itemName;
  });
}

}  // namespace kv
