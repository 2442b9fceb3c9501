#include "engine/scene/LifetimePool.h"

#include <mutex>
#include <new>

namespace engine {
namespace {

// A lifetime with its shared count takes about 24 bytes; larger requests go to the heap.
constexpr std::size_t kCellBytes = 32;
constexpr std::size_t kCellsPerBlock = 2048;

struct FreeCell {
  FreeCell* next;
};

struct Pool {
  std::mutex lock;  // a handle may be let go on another thread
  FreeCell* free = nullptr;
};

Pool& Shared() {
  static Pool* pool = new Pool;  // never torn down: objects that outlive statics still give cells back
  return *pool;
}

}  // namespace

void* LifetimePool::Allocate(std::size_t bytes) {
  if (bytes > kCellBytes) return ::operator new(bytes);
  Pool& pool = Shared();
  std::lock_guard<std::mutex> guard(pool.lock);
  if (!pool.free) {
    // Blocks are never given back: they serve the cells of later objects.
    auto* block = static_cast<std::byte*>(::operator new(kCellBytes * kCellsPerBlock));
    for (std::size_t i = kCellsPerBlock; i-- > 0;)
      pool.free = ::new (block + i * kCellBytes) FreeCell{pool.free};  // handed out from the front
  }
  FreeCell* cell = pool.free;
  pool.free = cell->next;
  return cell;
}

void LifetimePool::Free(void* cell, std::size_t bytes) noexcept {
  if (bytes > kCellBytes) {
    ::operator delete(cell);
    return;
  }
  Pool& pool = Shared();
  std::lock_guard<std::mutex> guard(pool.lock);
  pool.free = ::new (cell) FreeCell{pool.free};
}

}  // namespace engine
