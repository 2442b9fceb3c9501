#include "engine/scene/Object.h"

#include <algorithm>

#include "engine/scene/CellPool.h"

namespace engine {
namespace {

// What a type of this size, not over-aligned, may need: its alignment divides its size.
std::align_val_t Natural(std::size_t bytes) {
  return std::align_val_t{std::min<std::size_t>(bytes & (~bytes + 1), __STDCPP_DEFAULT_NEW_ALIGNMENT__)};
}

}  // namespace

void* Object::operator new(std::size_t bytes) { return operator new(bytes, Natural(bytes)); }

void* Object::operator new(std::size_t bytes, std::align_val_t alignment) {
  return CellPool::AllocateObject(bytes, alignment);
}

void Object::operator delete(void* object, std::size_t bytes) noexcept {
  operator delete(object, bytes, Natural(bytes));
}

void Object::operator delete(void* object, std::size_t bytes, std::align_val_t alignment) noexcept {
  CellPool::FreeObject(object, bytes, alignment);
}

}  // namespace engine
