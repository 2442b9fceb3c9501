#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/scene/LifetimeAllocator.h"

namespace engine {

// Shared between an object and every handle to it, so that handles read as none
// once the object is gone instead of dangling.
struct Lifetime {
  bool alive = true;
};

// Base of everything the engine owns and hands out handles to: scene objects,
// components and data assets.
class Object {
 public:
  Object() : lifetime_(std::allocate_shared<Lifetime>(LifetimeAllocator<Lifetime>{})) {}
  virtual ~Object() { lifetime_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<Lifetime>& lifetime() const { return lifetime_; }

  // Objects of one size lie side by side in creation order (CellPool); the
  // sized delete reaches the most derived type's size through the virtual destructor.
  static void* operator new(std::size_t bytes);
  static void* operator new(std::size_t bytes, std::align_val_t alignment);
  static void operator delete(void* object, std::size_t bytes) noexcept;
  static void operator delete(void* object, std::size_t bytes, std::align_val_t alignment) noexcept;

 private:
  std::shared_ptr<Lifetime> lifetime_;
};

// Raised when code follows a handle to an object that no longer exists.
class MissingReference : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A handle to an engine object: reads as none after the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a handle is assignable from null like a pointer
  Ref(T* object) : object_(object), lifetime_(object ? object->lifetime() : nullptr) {}  // NOLINT
  Ref(T& object) : Ref(&object) {}  // NOLINT
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

  T* get() const { return lifetime_ && lifetime_->alive ? object_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return &**this; }
  T& operator*() const {
    T* object = get();
    if (!object) throw MissingReference("the object of this handle has been destroyed or was never set");
    return *object;
  }
  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* object_ = nullptr;
  std::shared_ptr<Lifetime> lifetime_;
};

}  // namespace engine
