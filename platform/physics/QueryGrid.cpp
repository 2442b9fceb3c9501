#include "physics/QueryGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// About the size of a skill's area of effect: such a query covers three or four
// cells each way, and a walker's box one or two.
constexpr float kCellSize = 4;
// Beyond this many cells a box is kept apart rather than written into every one.
constexpr long long kMaxCells = 64;
// Cell numbers stay where single precision counts them exactly.
constexpr float kMaxCell = 1 << 24;

int CellOf(float coordinate) {
  return static_cast<int>(std::clamp(std::floor(coordinate / kCellSize), -kMaxCell, kMaxCell));
}

}  // namespace

QueryGrid::Cells QueryGrid::CellsOf(const b2AABB& box) {
  if (!box.IsValid()) return {};
  return {CellOf(box.lowerBound.x), CellOf(box.lowerBound.y), CellOf(box.upperBound.x), CellOf(box.upperBound.y)};
}

QueryGrid::Entry QueryGrid::Add(b2Fixture& fixture, const b2AABB& box) {
  ++live_;
  Grow();
  Entry entry;
  if (free_.empty()) {
    entry = static_cast<Entry>(slots_.size());
    slots_.emplace_back();
  } else {
    entry = free_.back();
    free_.pop_back();
  }
  slots_[entry] = {box, &fixture, 0, CellsOf(box)};
  Insert(entry);
  return entry;
}

void QueryGrid::Move(Entry entry, const b2AABB& box) {
  Slot& slot = slots_[entry];
  const Cells cells = CellsOf(box);
  if (cells != slot.cells) {
    Erase(entry);
    slot = {box, slot.fixture, slot.stamp, cells};
    Insert(entry);
    return;
  }
  slot.box = box;
  ForEachHolder(cells, [&](std::vector<Item>& items) {
    for (Item& item : items)
      if (item.entry == entry) item.box = box;
  });
}

void QueryGrid::Remove(Entry entry) {
  Erase(entry);
  slots_[entry] = {};
  free_.push_back(entry);
  --live_;
}

template <class F>
void QueryGrid::ForEachHolder(const Cells& cells, F&& f) {
  if (cells.Count() > kMaxCells) {
    f(large_);
    return;
  }
  for (int y = cells.y0; y <= cells.y1; ++y)
    for (int x = cells.x0; x <= cells.x1; ++x) f(buckets_[Bucket(x, y)]);
}

void QueryGrid::Insert(Entry entry) {
  const Slot& slot = slots_[entry];
  ForEachHolder(slot.cells, [&](std::vector<Item>& items) {
    // Cells that hash alike keep one copy.
    if (std::none_of(items.begin(), items.end(), [&](const Item& item) { return item.entry == entry; }))
      items.push_back({slot.box, entry});
  });
}

void QueryGrid::Erase(Entry entry) {
  ForEachHolder(slots_[entry].cells, [&](std::vector<Item>& items) {
    std::erase_if(items, [&](const Item& item) { return item.entry == entry; });
  });
}

void QueryGrid::Grow() {
  if (live_ * 2 <= buckets_.size()) return;
  buckets_.assign(buckets_.size() * 2, {});
  large_.clear();
  for (Entry entry = 0; entry < slots_.size(); ++entry)
    if (slots_[entry].fixture) Insert(entry);
}

}  // namespace engine
