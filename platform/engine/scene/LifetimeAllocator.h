#pragma once

#include <cstddef>

#include "engine/scene/CellPool.h"

namespace engine {

// Allocates a lifetime and its shared count from the cell pool, so that the
// frame's checks of handles to many objects read few cache lines (allocated
// one by one they would lie one to a line, each beside its object's other
// allocations).
template <class T>
struct LifetimeAllocator {
  using value_type = T;
  LifetimeAllocator() = default;
  template <class U>
  LifetimeAllocator(const LifetimeAllocator<U>&) {}  // NOLINT: rebinding, as allocators do
  T* allocate(std::size_t count) { return static_cast<T*>(CellPool::Allocate(count * sizeof(T), alignof(T))); }
  void deallocate(T* cell, std::size_t count) noexcept { CellPool::Free(cell, count * sizeof(T), alignof(T)); }
  template <class U>
  friend bool operator==(const LifetimeAllocator&, const LifetimeAllocator<U>&) {
    return true;
  }
};

}  // namespace engine
