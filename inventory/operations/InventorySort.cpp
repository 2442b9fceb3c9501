#include "inventory/operations/InventorySort.h"

#include <algorithm>
#include <typeindex>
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
    const std::int32_t blankHash = InventorySort::NameSortHash("");
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const ItemSlot& slot = items_[i];
      // An item without a definition (foreign data) sorts by the empty name and never merges.
      const ScriptableItem* data = slot.amount > 0 ? ScriptableItem::Find(slot.item.hash) : nullptr;
      Entry entry = data ? Describe(*data) : Entry{blankHash, 0, 0, 0, 0, 0};
      entry.amount = std::max(slot.amount, 0);
      entry.item = static_cast<int>(i);
      entries_.push_back(entry);
    }
  }

  int size() const { return static_cast<int>(entries_.size()); }

  // The first stage, knowing that only the pairs (i - 1, i) with i from `from`
  // to `last` may act (a change makes its neighbours eligible again); returns
  // the lowest slot it changed (size() when none).
  int Basic(int from, int last) {
    const int n = size();
    int lowest = n;
    if (n < 2) return lowest;
    last = std::min(last, n - 1);
    int compactFrom = from;
    int orderFrom = from;
    const auto changedAt = [&](int i) {
      lowest = std::min(lowest, i - 1);
      last = std::max(last, std::min(n - 1, i + 1));
    };
    for (;;) {
      bool changed = false;
      for (int i = compactFrom; i <= last && !changed; ++i) {
        if (!Occupied(i) || Occupied(i - 1)) continue;
        Swap(i);
        compactFrom = std::max(1, i - 1);
        orderFrom = std::min(orderFrom, compactFrom);
        changedAt(i);
        changed = true;
      }
      if (changed) continue;
      compactFrom = n;
      for (int i = orderFrom; i <= last && !changed; ++i) {
        if (!Occupied(i) || !Occupied(i - 1)) continue;
        const Entry& later = entries_[static_cast<std::size_t>(i)];
        const Entry& earlier = entries_[static_cast<std::size_t>(i - 1)];
        if (later.hash > earlier.hash && later.kind == earlier.kind) Swap(i);
        else if (later.hash != earlier.hash || !Merge(i)) continue;
        orderFrom = std::max(1, i - 1);
        // Only a merge that emptied slot i leaves a gap, before slot i + 1.
        compactFrom = Occupied(i) ? n : i + 1;
        changedAt(i);
        changed = true;
      }
      if (!changed) return lowest;
    }
  }

  // A front pass: every occupied `front` item after an occupied other item
  // changes place with it, and the first stage runs again. When an item moves on
  // after a swap that changed nothing else, only its new neighbour before it is
  // new to it, and an item of another class never acts on it.
  void Front(std::uint8_t front) {
    const int n = size();
    int from = 1;
    int lastSwap = -1;
    bool quiet = false;
    for (bool swapped = true; swapped;) {
      swapped = false;
      for (int i = from; i < n && !swapped; ++i) {
        if (!Occupied(i) || !Occupied(i - 1) || !Holds(i, front) || Holds(i - 1, front)) continue;
        Swap(i);
        const bool movesOn = quiet && i == lastSwap - 1;
        int lowest = n;
        if (!movesOn) lowest = Basic(std::max(1, i - 1), i + 1);
        else if (i >= 2 && Holds(i - 2, front)) lowest = Basic(i - 1, i - 1);
        quiet = lowest == n;
        lastSwap = i;
        from = std::max(1, std::min(i - 1, lowest));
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
    // The exact class of the definition, numbered from 1 in the order met; 0 without one.
    std::int32_t kind;
    std::uint8_t front;
    std::int32_t amount;
    std::int32_t maxStack;
    // Which copied slot holds the item.
    int item;
  };

  // What the walks read of a definition, found once per definition.
  Entry Describe(const ScriptableItem& data) {
    for (const auto& [known, entry] : definitions_)
      if (known == &data) return entry;
    const std::type_index kind(typeid(data));
    auto found = std::ranges::find(kinds_, kind);
    if (found == kinds_.end()) found = kinds_.insert(kinds_.end(), kind);
    const Entry entry{InventorySort::NameSortHash(data.name()), static_cast<std::int32_t>(found - kinds_.begin()) + 1,
                      FrontClassesOf(&data), 0, data.maxStack, 0};
    definitions_.emplace_back(&data, entry);
    return entry;
  }

  bool Occupied(int i) const { return entries_[static_cast<std::size_t>(i)].amount > 0; }
  bool Holds(int i, std::uint8_t front) const { return (entries_[static_cast<std::size_t>(i)].front & front) != 0; }
  void Swap(int i) { std::swap(entries_[static_cast<std::size_t>(i)], entries_[static_cast<std::size_t>(i - 1)]); }

  // Slot i onto slot i - 1, as far as the stack has room; true when a unit moved.
  bool Merge(int i) {
    Entry& from = entries_[static_cast<std::size_t>(i)];
    Entry& onto = entries_[static_cast<std::size_t>(i - 1)];
    if (!from.kind || !onto.kind) return false;
    // A full stack takes nothing, whatever it holds: no need to compare the items.
    const std::int64_t room = std::max<std::int64_t>(std::int64_t{onto.maxStack} - onto.amount, 0);
    const auto moved = static_cast<std::int32_t>(std::min<std::int64_t>(from.amount, room));
    if (moved == 0) return false;
    const Item& moving = items_[static_cast<std::size_t>(from.item)].item;
    if (!moving.StacksWith(items_[static_cast<std::size_t>(onto.item)].item)) return false;
    onto.amount += moved;
    from.amount -= moved;
    return true;
  }

  std::vector<ItemSlot> items_;
  std::vector<Entry> entries_;
  std::vector<std::pair<const ScriptableItem*, Entry>> definitions_;
  std::vector<std::type_index> kinds_;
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
  sorter.Basic(1, sorter.size() - 1);
  sorter.WriteTo(slots);
}

void InventorySort::Sort(SyncListItemSlot& slots) {
  Sorter sorter(slots);
  sorter.Basic(1, sorter.size() - 1);
  for (std::uint8_t front : {kWarp, kMount, kEquipment, kPotion}) sorter.Front(front);
  sorter.WriteTo(slots);
}

}  // namespace kv
