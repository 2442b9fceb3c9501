#include "net/SyncVarLayout.h"

#include <mutex>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

constexpr std::size_t kDirtyBits = 64;

// Components may be made on any thread; layouts are added to under this lock
// and only read once their first component is made.
std::mutex& LayoutLock() {
  static std::mutex lock;
  return lock;
}

// The first levels of components, by class.
std::map<std::type_index, const SyncVarLayout*>& FirstLevels() {
  static auto* levels = new std::map<std::type_index, const SyncVarLayout*>;  // kept with the process
  return *levels;
}

}  // namespace

SyncVarLayout::SyncVarLayout(const SyncVarLayout* below, std::type_index type, std::size_t firstBit)
    : type_(type), firstBit_(firstBit) {
  if (below) levels_ = below->levels_;
  levels_.push_back(this);
}

const SyncVarLayout& SyncVarLayout::Open(const SyncVarLayout* below, std::type_index self, std::type_index parent) {
  if (below && below->type_ == self) throw std::logic_error("a class declares its SyncVarLevel twice");
  std::lock_guard<std::mutex> guard(LayoutLock());
  auto& next = below ? below->above_ : FirstLevels();
  auto found = next.find(self);
  if (found != next.end()) return *found->second;
  // The parent's level, when it has one, was the last to open: its variables are all placed.
  const std::size_t firstBit = below && below->type_ == parent ? below->places_.size() : 0;
  const auto* level = new SyncVarLayout(below, self, firstBit);  // kept with the process
  next.emplace(self, level);
  return *level;
}

std::size_t SyncVarLayout::Place(std::size_t place, std::ptrdiff_t offset, const SyncVarSteps& steps) const {
  if (firstBit_ + place >= kDirtyBits)
    throw std::logic_error("a class level has more synchronised variables than 64 dirty bits");
  std::lock_guard<std::mutex> guard(LayoutLock());
  if (place == places_.size()) places_.push_back({offset, &steps});
  else if (place > places_.size() || places_[place].offset != offset)
    throw std::logic_error(std::string("the synchronised variables of ") + type_.name() +
                           " lie elsewhere than in an earlier component of the same classes");
  return firstBit_ + place;
}

}  // namespace engine
