#include "engine/scene/StepList.h"

#include <algorithm>

namespace engine {

void StepList::Join(std::uint32_t index) {
  if (cursor == kNoPass) {
    joining_.push_back(index);  // many wake at once: placed together before the next pass
    return;
  }
  const auto at = std::lower_bound(members_.begin(), members_.end(), index);
  const std::size_t position = static_cast<std::size_t>(at - members_.begin());
  members_.insert(at, index);
  if (position <= cursor) ++cursor;
}

void StepList::Settle() {
  if (joining_.empty()) return;
  std::sort(joining_.begin(), joining_.end());
  const std::size_t kept = members_.size();
  // Most joins are components that just started, the newest of all.
  const bool after = kept == 0 || members_.back() < joining_.front();
  members_.insert(members_.end(), joining_.begin(), joining_.end());
  if (!after) std::inplace_merge(members_.begin(), members_.begin() + static_cast<std::ptrdiff_t>(kept), members_.end());
  joining_.clear();
}

void StepList::Clear() {
  members_.clear();
  joining_.clear();
}

}  // namespace engine
