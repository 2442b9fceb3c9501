#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <typeindex>
#include <vector>

namespace engine {

class NetworkReader;
class NetworkWriter;
class SyncVarBase;

// What sending and reading do with a variable of one type. Kept once per place
// of a layout: a variable carries no table of its own, and a frame that sends
// many objects reads their values, not a table pointer beside each.
struct SyncVarSteps {
  void (*write)(const SyncVarBase& variable, NetworkWriter& writer);
  // Reading happens in two steps: the value is read aside, then applied once the
  // whole state has been read (or dropped when it could not be).
  void (*readPending)(SyncVarBase& variable, NetworkReader& reader);
  void (*commitPending)(SyncVarBase& variable);
  void (*dropPending)(SyncVarBase& variable);
};

// One class level of a networked component's synchronised variables: where
// each variable lies from the component's start, and its first dirty bit.
// Every component whose classes open the same levels in the same order has the
// same layout (single inheritance keeps a base's members where they are), so the
// levels are kept once for all of them: sending a change reads this small shared
// table, not a list of pointers in every component.
class SyncVarLayout {
 public:
  SyncVarLayout(const SyncVarLayout&) = delete;
  SyncVarLayout& operator=(const SyncVarLayout&) = delete;

  // The level of `self` after `below` (none for a component's first level);
  // raises std::logic_error when `self` is the level below already.
  static const SyncVarLayout& Open(const SyncVarLayout* below, std::type_index self, std::type_index parent);
  // The dirty bit's number of the level's variable at `place`, lying `offset`
  // bytes from the component's start, sent and read by `steps`: recorded by the
  // first component of the layout, checked for the others. Raises
  // std::logic_error beyond 64 bits.
  std::size_t Place(std::size_t place, std::ptrdiff_t offset, const SyncVarSteps& steps) const;

  std::type_index type() const { return type_; }
  std::size_t size() const { return places_.size(); }
  std::ptrdiff_t offset(std::size_t place) const { return places_[place].offset; }
  const SyncVarSteps& steps(std::size_t place) const { return *places_[place].steps; }
  std::uint64_t bit(std::size_t place) const { return std::uint64_t{1} << (firstBit_ + place); }
  // The levels from the component's first to this one.
  const std::vector<const SyncVarLayout*>& levels() const { return levels_; }

 private:
  SyncVarLayout(const SyncVarLayout* below, std::type_index type, std::size_t firstBit);

  std::type_index type_;
  std::size_t firstBit_;
  struct Placed {
    std::ptrdiff_t offset;
    const SyncVarSteps* steps;
  };
  mutable std::vector<Placed> places_;
  std::vector<const SyncVarLayout*> levels_;
  mutable std::map<std::type_index, const SyncVarLayout*> above_;  // the levels opened after this one
};

}  // namespace engine
