#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "core/items/Item.h"

namespace kv {

// An item with an amount: the element of every inventory, equipment, bank and
// pet-bag list. An amount of 0 or less is an empty slot, whatever `item`
// still holds. The fields are in wire order.
struct ItemSlot {
  Item item;
  std::int32_t amount = 0;

  // Not defaulted: a new slot gets its members' own initial values without the
  // whole slot being zeroed first (lists of slots are read by the thousand).
  ItemSlot() {}
  ItemSlot(Item item, std::int32_t amount) : item(std::move(item)), amount(amount) {}

  // Removes up to `reduceBy` and returns how many were removed.
  std::int32_t DecreaseAmount(std::int32_t reduceBy);
  // Adds as many of `increaseBy` as the stack has room for (the definition's
  // maxStack) and returns how many fitted. Raises MissingDefinition for an
  // item without a definition.
  std::int32_t IncreaseAmount(std::int32_t increaseBy);

  // The item's tooltip with {AMOUNT}, in its grade's colour tag; empty for an empty slot.
  std::string ToolTip() const;
  engine::Color getRaretyColor() const { return item.getRaretyColor(); }

  friend bool operator==(const ItemSlot&, const ItemSlot&) = default;
  // Equal as a synchronised value, yet another binding, dye, enchantment, mode or
  // shine: writing `other` over this slot would not be recorded.
  bool HidesChangeTo(const ItemSlot& other) const { return *this == other && !item.StacksWith(other.item); }
};

}  // namespace kv
