#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// The fixtures' boxes in a hashed grid, for the area and point queries. A query
// the size of a skill's area visits a dozen cells and the few boxes in them,
// where Box2D's tree tests about a hundred nodes. Cells that hash alike share a
// bucket, which costs only box tests; a box covering too many cells is kept apart
// and met by every query.
class QueryGrid {
 public:
  using Entry = std::uint32_t;

  Entry Add(b2Fixture& fixture, const b2AABB& box);
  void Move(Entry entry, const b2AABB& box);
  void Remove(Entry entry);

  // visit(fixture) once for each fixture whose box meets `box`; false from visit stops.
  template <class Visit>
  void Query(const b2AABB& box, Visit&& visit) {
    const std::uint64_t stamp = ++stamp_;
    auto meet = [&](const Item& item) {
      if (!b2TestOverlap(item.box, box)) return true;
      Slot& slot = slots_[item.entry];
      return std::exchange(slot.stamp, stamp) == stamp || visit(*slot.fixture);
    };
    auto meetAll = [&](const std::vector<Item>& items) {
      for (const Item& item : items)
        if (!meet(item)) return false;
      return true;
    };
    if (!meetAll(large_)) return;
    const Cells cells = CellsOf(box);
    if (cells.Count() > static_cast<long long>(buckets_.size())) {
      for (const auto& bucket : buckets_)
        if (!meetAll(bucket)) return;
      return;
    }
    for (int y = cells.y0; y <= cells.y1; ++y)
      for (int x = cells.x0; x <= cells.x1; ++x)
        if (!meetAll(buckets_[Bucket(x, y)])) return;
  }

 private:
  struct Cells {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    long long Count() const { return static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1); }
    friend bool operator==(const Cells&, const Cells&) = default;
  };
  // A box as a bucket holds it, so that a query tests it without a further read.
  struct Item {
    b2AABB box;
    Entry entry;
  };
  struct Slot {
    b2AABB box;
    b2Fixture* fixture = nullptr;  // none: free
    std::uint64_t stamp = 0;       // the last query that met it
    Cells cells;
  };

  static Cells CellsOf(const b2AABB& box);
  std::size_t Bucket(int x, int y) const {
    const auto hash = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    return hash & (buckets_.size() - 1);
  }
  // The buckets of the entry's cells, or the list of large ones; f(items) for each.
  template <class F>
  void ForEachHolder(const Cells& cells, F&& f);
  void Insert(Entry entry);
  void Erase(Entry entry);
  // Keeps the buckets at least twice as many as the boxes.
  void Grow();

  std::vector<Slot> slots_;
  std::vector<Entry> free_;
  std::vector<std::vector<Item>> buckets_ = std::vector<std::vector<Item>>(1024);
  std::vector<Item> large_;
  std::size_t live_ = 0;
  std::uint64_t stamp_ = 0;
};

}  // namespace engine
