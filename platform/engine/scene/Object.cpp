#include "engine/scene/Object.h"

#include <algorithm>

#include "engine/scene/CellPool.h"

namespace engine {
namespace {

// Under AddressSanitizer objects keep the plain heap, so that a use after
// destruction is still caught; the pool has its own tests.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// What a type of this size, not over-aligned, may need: its alignment divides its size.
std::align_val_t Natural(std::size_t bytes) {
  return std::align_val_t{std::min<std::size_t>(bytes & (~bytes + 1), __STDCPP_DEFAULT_NEW_ALIGNMENT__)};
}

}  // namespace

void* Object::operator new(std::size_t bytes) { return operator new(bytes, Natural(bytes)); }

void* Object::operator new(std::size_t bytes, std::align_val_t alignment) {
  return kPooled ? CellPool::Allocate(bytes, static_cast<std::size_t>(alignment)) : ::operator new(bytes, alignment);
}

void Object::operator delete(void* object, std::size_t bytes) noexcept {
  operator delete(object, bytes, Natural(bytes));
}

void Object::operator delete(void* object, std::size_t bytes, std::align_val_t alignment) noexcept {
  if (!kPooled) {
    ::operator delete(object, bytes, alignment);
    return;
  }
  CellPool::Free(object, bytes, static_cast<std::size_t>(alignment));
}

}  // namespace engine
