#include "inventory/slots/SlotList.h"

#include <algorithm>

#include "core/items/ScriptableItem.h"
#include "inventory/operations/ItemSlotMoves.h"

namespace kv {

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

int SlotList::IndexByName(const SyncListItemSlot& list, std::string_view itemName) {
  return list.FindIndex([itemName](const ItemSlot& slot) {
    const ScriptableItem* data = slot.amount > 0 ? ScriptableItem::Find(slot.item.hash) : nullptr;
    return data && data->name() == itemName;
  });
}

}  // namespace kv
