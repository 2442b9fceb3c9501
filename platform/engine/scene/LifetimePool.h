#pragma once

#include <cstddef>
#include <memory>

namespace engine {

// Where the lifetimes of engine objects live: side by side in large blocks, so
// that the frame's checks of handles to many objects read few cache lines
// (allocated one by one they would lie one to a line, each beside its object's
// other allocations). Cells are reused, and the blocks stay with the process.
class LifetimePool {
 public:
  static void* Allocate(std::size_t bytes);
  static void Free(void* cell, std::size_t bytes) noexcept;
};

// Allocates a lifetime and its shared count from the pool.
template <class T>
struct LifetimeAllocator {
  using value_type = T;
  LifetimeAllocator() = default;
  template <class U>
  LifetimeAllocator(const LifetimeAllocator<U>&) {}  // NOLINT: rebinding, as allocators do
  T* allocate(std::size_t count) { return static_cast<T*>(LifetimePool::Allocate(count * sizeof(T))); }
  void deallocate(T* cell, std::size_t count) noexcept { LifetimePool::Free(cell, count * sizeof(T)); }
  template <class U>
  friend bool operator==(const LifetimeAllocator&, const LifetimeAllocator<U>&) {
    return true;
  }
};

}  // namespace engine
