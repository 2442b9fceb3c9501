#include "inventory/operations/InventorySort.h"

#include <algorithm>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/items/EquipmentItem.h"
#include "core/items/ScriptableItem.h"
#include "core/items/SummonableItem.h"
#include "engine/text/Utf8.h"
#include "inventory/items/PotionItem.h"
#include "inventory/items/WarpItem.h"

namespace kv {
namespace {

// The classes the front passes carry forward, one bit each, in pass order.
enum FrontClass : std::uint8_t { kWarp = 1, kMount = 2, kEquipment = 4, kPotion = 8 };

std::uint8_t FrontClassesOf(const ScriptableItem* data) {
  std::uint8_t classes = 0;
  if (dynamic_cast<const WarpItem*>(data)) classes |= kWarp;
  if (dynamic_cast<const MountItem*>(data)) classes |= kMount;
  if (dynamic_cast<const EquipmentItem*>(data)) classes |= kEquipment;
  if (dynamic_cast<const PotionItem*>(data)) classes |= kPotion;
  return classes;
}

// The walks of the sort over small records of the slots; the items stay where
// they were copied, and a record names its item by index.
class Sorter {
 public:
  explicit Sorter(const SyncListItemSlot& slots) : items_(slots.begin(), slots.end()) {
    entries_.reserve(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const ItemSlot& slot = items_[i];
      Entry entry{0, nullptr, 0, std::max(slot.amount, 0), 0, static_cast<int>(i)};
      // An item without a definition (foreign data) sorts by the empty name and never merges.
      if (const ScriptableItem* data = slot.amount > 0 ? ScriptableItem::Find(slot.item.hash) : nullptr) {
        entry.hash = InventorySort::NameSortHash(data->name());
        entry.kind = &typeid(*data);
        entry.front = FrontClassesOf(data);
        entry.maxStack = data->maxStack;
      } else {
        entry.hash = InventorySort::NameSortHash("");
      }
      entries_.push_back(entry);
    }
  }

  int size() const { return static_cast<int>(entries_.size()); }

  // The first stage, knowing that no pair below `from` would act; returns the
  // lowest slot it changed (size() when none).
  int Basic(int from) {
    const int n = size();
    int lowest = n;
    if (n < 2) return lowest;
    int compactFrom = from;
    int orderFrom = from;
    for (;;) {
      bool changed = false;
      for (int i = compactFrom; i < n && !changed; ++i) {
        if (!Occupied(i) || Occupied(i - 1)) continue;
        Swap(i);
        compactFrom = std::max(1, i - 1);
        orderFrom = std::min(orderFrom, compactFrom);
        lowest = std::min(lowest, i - 1);
        changed = true;
      }
      if (changed) continue;
      compactFrom = n;
      for (int i = orderFrom; i < n && !changed; ++i) {
        if (!Occupied(i) || !Occupied(i - 1)) continue;
        const Entry& later = entries_[static_cast<std::size_t>(i)];
        const Entry& earlier = entries_[static_cast<std::size_t>(i - 1)];
        if (later.hash > earlier.hash && later.kind == earlier.kind) Swap(i);
        else if (later.hash != earlier.hash || !Merge(i)) continue;
        orderFrom = std::max(1, i - 1);
        compactFrom = orderFrom;
        lowest = std::min(lowest, i - 1);
        changed = true;
      }
      if (!changed) return lowest;
    }
  }

  // A front pass: every occupied `front` item after an occupied other item
  // changes place with it, and the first stage runs again.
  void Front(std::uint8_t front) {
    const int n = size();
    int from = 1;
    for (bool swapped = true; swapped;) {
      swapped = false;
      for (int i = from; i < n && !swapped; ++i) {
        if (!Occupied(i) || !Occupied(i - 1) || !Holds(i, front) || Holds(i - 1, front)) continue;
        Swap(i);
        from = std::max(1, std::min(i - 1, Basic(std::max(1, i - 1))));
        swapped = true;
      }
    }
  }

  // Only the slots that differ from the list's are written.
  void WriteTo(SyncListItemSlot& slots) const {
    for (int p = 0; p < size(); ++p) {
      const Entry& entry = entries_[static_cast<std::size_t>(p)];
      const ItemSlot sorted =
          entry.amount > 0 ? ItemSlot(items_[static_cast<std::size_t>(entry.item)].item, entry.amount) : ItemSlot();
      const ItemSlot& now = slots[p];
      if (now.amount <= 0 && sorted.amount <= 0) continue;
      if (now.amount == sorted.amount && now.item.StacksWith(sorted.item)) continue;
      slots.SetWhole(p, sorted);
    }
  }

 private:
  struct Entry {
    std::int32_t hash;
    // The exact class of the definition; none without one.
    const std::type_info* kind;
    std::uint8_t front;
    std::int32_t amount;
    std::int32_t maxStack;
    // Which copied slot holds the item.
    int item;
  };

  bool Occupied(int i) const { return entries_[static_cast<std::size_t>(i)].amount > 0; }
  bool Holds(int i, std::uint8_t front) const { return (entries_[static_cast<std::size_t>(i)].front & front) != 0; }
  void Swap(int i) { std::swap(entries_[static_cast<std::size_t>(i)], entries_[static_cast<std::size_t>(i - 1)]); }

  // Slot i onto slot i - 1, as far as the stack has room; true when a unit moved.
  bool Merge(int i) {
    Entry& from = entries_[static_cast<std::size_t>(i)];
    Entry& onto = entries_[static_cast<std::size_t>(i - 1)];
    if (!from.kind || !onto.kind) return false;
    const Item& moving = items_[static_cast<std::size_t>(from.item)].item;
    if (!moving.StacksWith(items_[static_cast<std::size_t>(onto.item)].item)) return false;
    const std::int64_t room = std::max<std::int64_t>(std::int64_t{onto.maxStack} - onto.amount, 0);
    const auto moved = static_cast<std::int32_t>(std::min<std::int64_t>(from.amount, room));
    if (moved == 0) return false;
    onto.amount += moved;
    from.amount -= moved;
    return true;
  }

  std::vector<ItemSlot> items_;
  std::vector<Entry> entries_;
};

}  // namespace

std::int32_t InventorySort::NameSortHash(std::string_view text) {
  std::uint32_t a = 5381;
  std::uint32_t b = 5381;
  bool odd = false;
  bool ended = false;
  engine::utf8::ForEachUtf16Unit(text, [&](char16_t unit) {
    if (ended || unit == 0) {
      ended = true;
      return;
    }
    std::uint32_t& half = odd ? b : a;
    half = (half * 33u) ^ unit;
    odd = !odd;
  });
  return static_cast<std::int32_t>(a + b * 1566083941u);
}

void InventorySort::SortBasic(SyncListItemSlot& slots) {
  Sorter sorter(slots);
  sorter.Basic(1);
  sorter.WriteTo(slots);
}

void InventorySort::Sort(SyncListItemSlot& slots) {
  Sorter sorter(slots);
  sorter.Basic(1);
  for (std::uint8_t front : {kWarp, kMount, kEquipment, kPotion}) sorter.Front(front);
  sorter.WriteTo(slots);
}

}  // namespace kv
