/*
 * Moves work on slot copies and write back only after their checks pass, so a refused move leaves
 * the lists untouched.
 */
#include "inventory/operations/ItemSlotMoves.h"

namespace kv {

void ItemSlotMoves::Swap(SyncListItemSlot& slots, int a, int b) {
  // Must be a copy, as slot a is overwritten before b receives it.
  const ItemSlot first = slots[a];
  slots.SetWhole(a, slots[b]);
  slots.SetWhole(b, first);
}

bool ItemSlotMoves::Merge(SyncListItemSlot& from, int fromIndex, SyncListItemSlot& to, int toIndex, bool binding) {
  ItemSlot source = from[fromIndex];
  ItemSlot target = to[toIndex];
  if (source.amount <= 0 || target.amount <= 0) return false;
  Item entering = source.item;
  // Binds the copies only; units left behind in source keep their own linked value.
  if (binding) entering.linked = target.item.linked = 1;
  if (!entering.StacksWith(target.item)) return false;
  // With room for 5 and a source of 8, 5 move and 3 stay.
  const std::int32_t moved = target.IncreaseAmount(source.amount);
  // A full target takes nothing, and nothing changes.
  if (moved == 0) return false;
  source.DecreaseAmount(moved);
  from.SetWhole(fromIndex, source);
  to.SetWhole(toIndex, target);
  return true;
}

bool ItemSlotMoves::TakeOne(SyncListItemSlot& slots, int index) {
  ItemSlot slot = slots[index];
  if (slot.DecreaseAmount(1) == 0) return false;
  slots.Set(index, slot);
  return true;
}

void ItemSlotMoves::SetWhole(engine::SyncVar<ItemSlot>& variable, const ItemSlot& slot) {
  // Passing through an empty slot first makes a change that would otherwise be hidden count.
  if (variable.get().HidesChangeTo(slot)) variable = ItemSlot();
  variable = slot;
}

}  // namespace kv
