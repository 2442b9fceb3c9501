// The sort against the steps as written, restarting the whole walk after every
// swap or merge: the sort that resumes where a change can matter must end in
// the same slots.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/items/EquipmentItem.h"
#include "core/items/SummonableItem.h"
#include "inventory/items/PotionItem.h"
#include "inventory/items/WarpItem.h"
#include "inventory/operations/InventorySort.h"
#include "tests/inventory/InventoryFixture.h"

namespace kv {
namespace {

using Slots = std::vector<ItemSlot>;
using IsA = std::function<bool(const ScriptableItem&)>;

// The reference sort works with int indices as the steps are written, and these helpers do the
// casts. `Data` and `Hash` are asked for a slot just after `Occupied` has confirmed it holds
// something.
bool Occupied(const Slots& s, int i) { return s[static_cast<std::size_t>(i)].amount > 0; }
const ScriptableItem& Data(const Slots& s, int i) { return s[static_cast<std::size_t>(i)].item.data(); }
std::int32_t Hash(const Slots& s, int i) { return InventorySort::NameSortHash(Data(s, i).name()); }
// Exchanges a slot with the one before it, so i must be at least 1.
void Swap(Slots& s, int i) { std::swap(s[static_cast<std::size_t>(i)], s[static_cast<std::size_t>(i - 1)]); }

// Returns whether any unit moved, and the walk relies on that to come to an end: two equal items
// with the front stack full move nothing and so cause no restart. With a maximum of 5, 4 onto 3
// moves 2 and returns true; the same 2 onto the full 5 then returns false.
bool Merge(Slots& s, int i) {
  ItemSlot& from = s[static_cast<std::size_t>(i)];
  ItemSlot& onto = s[static_cast<std::size_t>(i - 1)];
  if (!from.item.StacksWith(onto.item)) return false;
  const int moved = onto.IncreaseAmount(from.amount);
  from.DecreaseAmount(moved);
  return moved > 0;
}

// Makes one change at a time and starts over after it, until a whole pass changes nothing. Fewer
// than two slots need no pass at all.
void Basic(Slots& s) {
  const int n = static_cast<int>(s.size());
  for (bool again = n >= 2; again;) {
    again = false;
    // Gaps are closed first: the second walk runs only when this one found no occupied slot behind
    // an empty one. A merge that empties a slot is therefore followed by closing the gap.
    for (int i = 1; i < n && !again; ++i) {
      if (!Occupied(s, i) || Occupied(s, i - 1)) continue;
      Swap(s, i);
      again = true;
    }
    for (int i = 1; i < n && !again; ++i) {
      if (!Occupied(s, i) || !Occupied(s, i - 1)) continue;
      // The greater hash moves forward, but just past an item of exactly the same type, so
      // neighbours of different types keep their order here.
      if (Hash(s, i) > Hash(s, i - 1) && typeid(Data(s, i)) == typeid(Data(s, i - 1))) {
        Swap(s, i);
        again = true;
      } else if (Hash(s, i) == Hash(s, i - 1) && Merge(s, i)) {
        again = true;
      }
    }
  }
}

// Each pass brings one kind of item in front of its neighbours of other kinds, so the kind of the
// last pass ends up foremost. Axe, Warp Scroll, Red Potion becomes Scroll, Axe, Potion in the
// first pass, Axe, Scroll, Potion in the equipment pass, and Potion, Axe, Scroll in the last.
void Sort(Slots& s) {
  Basic(s);
  const std::vector<IsA> passes = {
      [](const ScriptableItem& d) { return dynamic_cast<const WarpItem*>(&d) != nullptr; },
      [](const ScriptableItem& d) { return dynamic_cast<const MountItem*>(&d) != nullptr; },
      [](const ScriptableItem& d) { return dynamic_cast<const EquipmentItem*>(&d) != nullptr; },
      [](const ScriptableItem& d) { return dynamic_cast<const PotionItem*>(&d) != nullptr; }};
  for (const IsA& isA : passes) {
    for (bool again = true; again;) {
      again = false;
      for (int i = 1; i < static_cast<int>(s.size()) && !again; ++i) {
        if (!Occupied(s, i) || !Occupied(s, i - 1) || !isA(Data(s, i)) || isA(Data(s, i - 1))) continue;
        Swap(s, i);
        // The swap creates new neighbours that may need merging or ordering, so the basic steps
        // run to their end before the pass starts again from slot 1.
        Basic(s);
        again = true;
      }
    }
  }
}

class InventorySortTest : public test::InventoryFixture {};

TEST_F(InventorySortTest, ResumingTheWalksEndsInTheSameSlotsAsRestartingThem) {
  const std::vector<const char*> names = {"Pebble", "Relic", "Unbind item", "Red Potion", "Blue Potion",
                                          "Big Potion", "Axe A", "Axe B", "Iron Helm", "Arrow",
                                          "Warp Scroll", "Pony"};
  // A fixed seed, so a failing round can be repeated.
  std::mt19937 random(5);
  for (int i = alice->inventory.size(); i < 30; ++i) alice->inventory.Add(ItemSlot());
  for (int round = 0; round < 200; ++round) {
    Slots slots;
    for (int i = 0; i < 30; ++i) {
      if (random() % 4 == 0) {
        slots.emplace_back();
        continue;
      }
      Item item = Of(names[random() % names.size()]);
      // About one item in five is bound, which gives equal names that must not merge. The amount
      // below lies between 1 and the item's maximum stack.
      item.linked = random() % 5 == 0;
      slots.emplace_back(item, 1 + static_cast<int>(random() % static_cast<unsigned>(item.maxStack())));
    }
    // Both sorts must start from the same slots, so the inventory is filled before `slots` is
    // sorted in place.
    for (int i = 0; i < 30; ++i) alice->inventory.SetWhole(i, slots[static_cast<std::size_t>(i)]);
    InventorySort::Sort(alice->inventory);
    Sort(slots);
    for (int i = 0; i < 30; ++i) {
      const ItemSlot& expected = slots[static_cast<std::size_t>(i)];
      const ItemSlot& sorted = alice->inventory[i];
      // Occupancy is compared first, and the items just for occupied slots, because what an
      // emptied slot still carries doesn't matter.
      ASSERT_EQ(sorted.amount > 0, expected.amount > 0) << "round " << round << " slot " << i;
      if (expected.amount > 0) {
        ASSERT_EQ(sorted.amount, expected.amount) << "round " << round << " slot " << i;
        ASSERT_TRUE(sorted.item.StacksWith(expected.item)) << "round " << round << " slot " << i;
      }
    }
  }
}

}  // namespace
}  // namespace kv
