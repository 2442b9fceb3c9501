#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

// The world indices of the components that take one per-frame step, rising, so
// that a pass over them keeps the creation order and touches only those. It may
// still hold some that stopped taking the step (asleep, disabled, gone): a pass
// reads each one's steps again as it reaches it, and they leave in batches.
class StepList {
 public:
  // A component that now takes the step and is not held yet. During a pass, one
  // that lies ahead of the component being stepped is stepped in that pass.
  void Join(std::uint32_t index);
  // The members that joined outside a pass, in their places: before each pass.
  void Settle();
  void Clear();
  const std::vector<std::uint32_t>& members() const { return members_; }
  std::vector<std::uint32_t>& members() { return members_; }

  // The pass reads and moves the cursor; a join ahead of or behind it keeps it
  // on the member being stepped.
  static constexpr std::size_t kNoPass = std::numeric_limits<std::size_t>::max();
  std::size_t cursor = kNoPass;

 private:
  std::vector<std::uint32_t> members_;
  std::vector<std::uint32_t> joining_;  // in any order
};

}  // namespace engine
