#pragma once

#include <cstddef>
#include <new>

namespace engine {

// Cells of one exact size, handed out in the order asked for from large blocks:
// what a world makes one after another (its objects, components, their
// lifetimes) lies side by side, so a pass over them reads neighbouring lines
// and pages instead of one page per object. Freed cells serve the next request
// of their size. Blocks grow from 64 KiB to 2 MiB and stay with the process;
// all lie on huge pages where the system allows (the smaller ones cut from a
// huge one), so that a pass over many objects finds their pages at once. Sizes
// beyond the largest cell, and alignments beyond a cache line, go to the heap.
class CellPool {
 public:
  static constexpr std::size_t kLargestCell = 16384;
  static constexpr std::size_t kCellAlignment = 64;

  static void* Allocate(std::size_t bytes, std::size_t alignment);
  // `bytes` and `alignment` as given to Allocate.
  static void Free(void* cell, std::size_t bytes, std::size_t alignment) noexcept;

  // The same for what points into the heap (objects, invocations), which keeps
  // the plain heap under AddressSanitizer: a use after destruction is still
  // caught, and the leak checker, which does not read the pool's blocks, sees
  // what they hold.
  static void* AllocateObject(std::size_t bytes, std::align_val_t alignment);
  static void FreeObject(void* object, std::size_t bytes, std::align_val_t alignment) noexcept;
};

}  // namespace engine
