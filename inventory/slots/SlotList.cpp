#include "inventory/slots/SlotList.h"

#include <algorithm>
#include <string>

#include "core/items/ScriptableItem.h"
#include "core/tables/WholeNumber.h"
#include "engine/runtime/Log.h"

namespace kv {
namespace {

// Every field, also those item equality leaves out.
bool Identical(const ItemSlot& a, const ItemSlot& b) {
  return a == b && a.item.shiny == b.item.shiny && a.item.mode == b.item.mode && a.item.linked == b.item.linked &&
         a.item.dye == b.item.dye && a.item.enchant == b.item.enchant;
}

}  // namespace

bool SlotList::Stacks(const ItemSlot& slot, const Item& item) {
  const Item& held = slot.item;
  return slot.amount > 0 && held == item && held.linked == item.linked && held.dye == item.dye &&
         held.enchant == item.enchant && held.mode == item.mode;
}

bool SlotList::CanAdd(const SyncListItemSlot& list, const Item& item, std::int32_t amount, bool ontoStacks) {
  if (amount <= 0) return false;
  std::int64_t missing = amount;
  for (const ItemSlot& slot : list) {
    if (slot.amount <= 0) missing -= item.maxStack();
    else if (ontoStacks && Stacks(slot, item)) missing -= std::max<std::int64_t>(std::int64_t{slot.item.maxStack()} - slot.amount, 0);
    if (missing <= 0) return true;
  }
  return false;
}

bool SlotList::Add(SyncListItemSlot& list, const Item& item, std::int32_t amount, bool ontoStacks) {
  if (!CanAdd(list, item, amount, ontoStacks)) return false;
  for (int i = 0; ontoStacks && i < list.size() && amount > 0; ++i) {
    if (!Stacks(list[i], item)) continue;
    ItemSlot slot = list[i];
    amount -= slot.IncreaseAmount(amount);
    list.Set(i, slot);
  }
  for (int i = 0; i < list.size() && amount > 0; ++i) {
    if (list[i].amount > 0) continue;
    const std::int32_t put = std::min(amount, item.maxStack());
    Write(list, i, ItemSlot(item, put));
    amount -= put;
  }
  if (amount <= 0) return true;
  engine::Log::Error("inventory add failed: " + item.name() + " " + std::to_string(amount));
  return false;
}

void SlotList::Write(SyncListItemSlot& list, int index, const ItemSlot& slot) {
  if (list[index] == slot && !Identical(list[index], slot)) list.Set(index, ItemSlot());
  list.Set(index, slot);
}

bool SlotList::Swap(SyncListItemSlot& list, int fromIndex, int toIndex) {
  if (!InRange(list, fromIndex) || !InRange(list, toIndex) || fromIndex == toIndex) return false;
  const ItemSlot from = list[fromIndex];
  Write(list, fromIndex, list[toIndex]);
  Write(list, toIndex, from);
  return true;
}

bool SlotList::Merge(SyncListItemSlot& list, int fromIndex, int toIndex) {
  if (!InRange(list, fromIndex) || !InRange(list, toIndex) || fromIndex == toIndex) return false;
  ItemSlot from = list[fromIndex];
  ItemSlot to = list[toIndex];
  if (from.amount <= 0 || !Stacks(to, from.item)) return false;
  const std::int32_t moved = to.IncreaseAmount(from.amount);
  if (moved <= 0) return false;
  from.DecreaseAmount(moved);
  list.Set(fromIndex, from);
  list.Set(toIndex, to);
  return true;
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
