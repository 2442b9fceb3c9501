#include "engine/scene/CellPool.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <new>
#include <unordered_map>

namespace engine {
namespace {

// Objects keep the plain heap under AddressSanitizer (see AllocateObject).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kObjectsPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kObjectsPooled = false;
#else
constexpr bool kObjectsPooled = true;
#endif
#else
constexpr bool kObjectsPooled = true;
#endif

constexpr std::size_t kFirstBlock = 64 * 1024;
constexpr std::size_t kLargestBlock = 2 * 1024 * 1024;  // one huge page

struct FreeCell {
  FreeCell* next;
};

struct SizeClass {
  std::byte* next = nullptr;  // the unused rest of the newest block
  std::byte* end = nullptr;
  std::size_t nextBlock = kFirstBlock;
  FreeCell* free = nullptr;
};

struct Pool {
  std::mutex lock;  // objects may be destroyed on another thread
  std::unordered_map<std::size_t, SizeClass> classes;
  // The huge block the smaller blocks are cut from: the rest not cut yet.
  std::byte* cutting = nullptr;
  std::byte* cuttingEnd = nullptr;
};

Pool& Shared() {
  static Pool* pool = new Pool;  // never torn down: objects that outlive statics still give cells back
  return *pool;
}

// A 2 MiB block on a 2 MiB boundary, so that the system can back it with one huge page.
std::byte* HugeBlock() {
  void* mapped = mmap(nullptr, 2 * kLargestBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  auto* start = static_cast<std::byte*>(mapped);
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(start);
  const std::size_t lead = (kLargestBlock - at % kLargestBlock) % kLargestBlock;
  if (lead) munmap(start, lead);
  munmap(start + lead + kLargestBlock, kLargestBlock - lead);
  madvise(start + lead, kLargestBlock, MADV_HUGEPAGE);  // only advice: small pages serve as well
  return start + lead;
}

void NewBlock(Pool& pool, SizeClass& sizes) {
  const std::size_t bytes = sizes.nextBlock;
  if (bytes == kLargestBlock) {
    sizes.next = HugeBlock();
  } else {
    // A rest too small for this block stays unused (a block is never more than half a huge one).
    if (static_cast<std::size_t>(pool.cuttingEnd - pool.cutting) < bytes) {
      pool.cutting = HugeBlock();
      pool.cuttingEnd = pool.cutting + kLargestBlock;
    }
    sizes.next = pool.cutting;
    pool.cutting += bytes;
  }
  sizes.end = sizes.next + bytes;
  if (bytes < kLargestBlock) sizes.nextBlock = bytes * 2;
}

bool Pooled(std::size_t bytes, std::size_t alignment) {
  return bytes > 0 && bytes <= CellPool::kLargestCell && alignment <= CellPool::kCellAlignment &&
         bytes % alignment == 0 && bytes >= sizeof(FreeCell);
}

}  // namespace

void* CellPool::Allocate(std::size_t bytes, std::size_t alignment) {
  if (!Pooled(bytes, alignment)) return ::operator new(bytes, std::align_val_t{alignment});
  Pool& pool = Shared();
  std::lock_guard<std::mutex> guard(pool.lock);
  SizeClass& sizes = pool.classes[bytes];
  if (FreeCell* cell = sizes.free) {
    sizes.free = cell->next;
    return cell;
  }
  // Cells lie at multiples of their size from a line-aligned start, so each
  // keeps its type's alignment (which divides its size).
  if (static_cast<std::size_t>(sizes.end - sizes.next) < bytes) NewBlock(pool, sizes);
  void* cell = sizes.next;
  sizes.next += bytes;
  return cell;
}

void CellPool::Free(void* cell, std::size_t bytes, std::size_t alignment) noexcept {
  if (!cell) return;
  if (!Pooled(bytes, alignment)) {
    ::operator delete(cell, bytes, std::align_val_t{alignment});
    return;
  }
  Pool& pool = Shared();
  std::lock_guard<std::mutex> guard(pool.lock);
  SizeClass& sizes = pool.classes[bytes];
  sizes.free = ::new (cell) FreeCell{sizes.free};
}

void* CellPool::AllocateObject(std::size_t bytes, std::align_val_t alignment) {
  return kObjectsPooled ? Allocate(bytes, static_cast<std::size_t>(alignment)) : ::operator new(bytes, alignment);
}

void CellPool::FreeObject(void* object, std::size_t bytes, std::align_val_t alignment) noexcept {
  if (kObjectsPooled) Free(object, bytes, static_cast<std::size_t>(alignment));
  else ::operator delete(object, bytes, alignment);
}

}  // namespace engine
