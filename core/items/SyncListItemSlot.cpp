/*
 * Adds and counts units across a list of slots. AddUnits asks HasRoomFor first, so a lack of room
 * is found before any slot is written, and both use Joins to pick the stacks that may grow. The
 * two must keep the same rules for room.
 */
#include "core/items/SyncListItemSlot.h"

#include <algorithm>
#include <string>

#include "core/tables/WholeNumber.h"
#include "engine/runtime/Log.h"

namespace kv {
namespace {

bool Joins(const ItemSlot& slot, const Item& item) { return slot.amount > 0 && slot.item.StacksWith(item); }

}  // namespace

bool SyncListItemSlot::HasRoomFor(const Item& item, std::int32_t amount, bool ontoStacks) const {
  std::int64_t missing = amount;
  for (const ItemSlot& slot : *this) {
    if (slot.amount <= 0) missing -= item.maxStack();
    // An overfull stack (foreign data) has no room rather than a negative one.
    else if (ontoStacks && Joins(slot, item)) missing -= std::max<std::int64_t>(std::int64_t{slot.item.maxStack()} - slot.amount, 0);
    if (missing <= 0) return true;
  }
  return false;
}

bool SyncListItemSlot::AddUnits(const Item& item, std::int32_t amount, bool ontoStacks) {
  if (!HasRoomFor(item, amount, ontoStacks)) return false;
  for (int i = 0; ontoStacks && i < size() && amount > 0; ++i) {
    if (!Joins((*this)[i], item)) continue;
    // Works on a copy and writes it back through SetWhole, so that observers receive the change.
    ItemSlot slot = (*this)[i];
    amount -= slot.IncreaseAmount(amount);
    SetWhole(i, slot);
  }
  // With stacks of 20 and one holding 15, adding 45 puts 5 there, then 20 and 20 into two empty
  // slots.
  for (int i = 0; i < size() && amount > 0; ++i) {
    if ((*this)[i].amount > 0) continue;
    const std::int32_t put = std::min(amount, item.maxStack());
    SetWhole(i, ItemSlot(item, put));
    amount -= put;
  }
  if (amount <= 0) return true;
  engine::Log::Error("inventory add failed: " + item.name() + " " + std::to_string(amount));
  return false;
}

// Uses the looser item equality, so bound and unbound units count together although they never
// share a stack. The sum is 64 bits wide and clamped at the end.
std::int32_t SyncListItemSlot::CountUnits(const Item& item) const {
  std::int64_t count = 0;
  for (const ItemSlot& slot : *this)
    if (slot.amount > 0 && slot.item == item) count += slot.amount;
  return WholeNumber::Clamp<std::int32_t>(count);
}

}  // namespace kv
