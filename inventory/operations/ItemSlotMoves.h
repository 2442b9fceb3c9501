#pragma once

#include "core/items/SyncListItemSlot.h"
#include "net/SyncVar.h"

namespace kv {

// The moves every slot list shares (inventory, equipment, bank): each reads
// copies, changes them and writes them back whole, so no unit is made or lost.
class ItemSlotMoves {
 public:
  // Exchanges two slots of one list.
  static void Swap(SyncListItemSlot& slots, int a, int b);
  // Moves what fits of the stack at `from`[fromIndex] onto the stack at
  // `to`[toIndex], the source written first. Both must be occupied and stack
  // (Item::StacksWith); with `binding`, the moved units enter bound (equipping
  // binds), so they join a bound stack, which stays bound. True when a unit moved.
  static bool Merge(SyncListItemSlot& from, int fromIndex, SyncListItemSlot& to, int toIndex, bool binding = false);
  // Uses up one unit of an occupied slot; false for an empty one.
  static bool TakeOne(SyncListItemSlot& slots, int index);
  // A slot variable (the trash) written whole, as SyncListItemSlot::SetWhole.
  static void SetWhole(engine::SyncVar<ItemSlot>& variable, const ItemSlot& slot);
};

}  // namespace kv
