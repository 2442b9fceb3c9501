#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

struct TypeInfo;

// A method found by name: what the add-on hooks are made of.
struct MethodInfo {
  std::string name;
  bool isStatic = false;
  bool isPrivate = false;  // private methods are not inherited
  const TypeInfo* declaringType = nullptr;
  std::type_index signature = typeid(void());  // void(parameters without references)
  // Calls the method on an instance of the declaring type (ignored for static ones)
  // with pointers to the arguments.
  void (*invoke)(const MethodInfo&, void* self, void* const* arguments) = nullptr;
  std::shared_ptr<const void> target;  // the member or function pointer
};

// What the engine knows of a registered type: its name, its base, how to create
// one (components and data assets) and its methods in declaration order.
struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  const TypeInfo* base = nullptr;
  std::function<std::unique_ptr<Object>()> create;  // empty for abstract and value types
  void* (*toBase)(void*) = nullptr;                  // this type's pointer as its base's
  std::deque<MethodInfo> methods;  // stable addresses: hook lists keep pointers
  // Components an object must carry beside one of this type; a template without
  // them is refused as it loads.
  std::vector<const TypeInfo*> requiredComponents;

  bool IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
      if (t == &other) return true;
    return false;
  }
  // A pointer to an instance of this type, as a pointer to the ancestor's part.
  void* UpcastTo(void* instance, const TypeInfo& ancestor) const {
    for (const TypeInfo* t = this; t && t != &ancestor; t = t->base) instance = t->toBase(instance);
    return instance;
  }
};

// Raised when a method is called with arguments other than its parameters.
class SignatureMismatch : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

template <class T>
class TypeBuilder;

// The registry of types: filled at start-up by each library's registration
// function, read afterwards. It stands in for run-time reflection.
class Types {
 public:
  // Registers T under the name, with Base as its registered base (void for none).
  // Registering a type again returns the existing entry unchanged.
  template <class T, class Base = void>
  static TypeBuilder<T> Register(std::string name);

  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(std::type_index type);
  template <class T>
  static const TypeInfo* Of() {
    return Find(std::type_index(typeid(T)));
  }
  // Every registered type, in registration order.
  static std::vector<const TypeInfo*> All();

  // Calls a method found in the registry. Arguments must match its parameters.
  template <class... Args>
  static void Invoke(const MethodInfo& method, void* self, Args&&... args) {
    if (method.signature != std::type_index(typeid(void(std::remove_cvref_t<Args>...))))
      throw SignatureMismatch("method " + method.name + " called with other arguments than it takes");
    void* pointers[] = {const_cast<void*>(static_cast<const void*>(&args))..., nullptr};
    method.invoke(method, self, pointers);
  }

 private:
  template <class T>
  friend class TypeBuilder;
  // Returns the entry and whether it was created now.
  static std::pair<TypeInfo*, bool> Add(std::type_index type, std::string name);
  static void SetCreate(TypeInfo& info, std::function<std::unique_ptr<Object>()> create);
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info, bool fresh) : info_(info), fresh_(fresh) {}

  // An instance method, in declaration order.
  template <class R, class C, class... P>
  TypeBuilder& Method(std::string name, R (C::*method)(P...), bool isPrivate = false) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
    if (fresh_) AddMethod(std::move(name), false, isPrivate, Member<R, C, P...>{method});
    return *this;
  }
  template <class R, class C, class... P>
  TypeBuilder& Method(std::string name, R (C::*method)(P...) const, bool isPrivate = false) {
    if (fresh_) AddMethod(std::move(name), false, isPrivate, ConstMember<R, C, P...>{method});
    return *this;
  }
  template <class R, class... P>
  TypeBuilder& StaticMethod(std::string name, R (*function)(P...), bool isPrivate = false) {
    if (fresh_) AddMethod(std::move(name), true, isPrivate, Function<R, P...>{function});
    return *this;
  }

  // A component that must sit on the same object; registered before T.
  template <class U>
  TypeBuilder& Requires() {
    const TypeInfo* required = Types::Of<U>();
    if (!required) throw std::logic_error("type " + info_.name + " requires a type not registered yet");
    if (fresh_) info_.requiredComponents.push_back(required);
    return *this;
  }

  const TypeInfo& info() const { return info_; }

 private:
  template <class R, class C, class... P>
  struct Member {
    R (C::*method)(P...);
    using Params = void(std::remove_cvref_t<P>...);
    void Call(void* self, void* const* args) const { Apply(self, args, std::index_sequence_for<P...>{}); }
    template <std::size_t... I>
    void Apply(void* self, void* const* args, std::index_sequence<I...>) const {
      (static_cast<T*>(self)->*method)(*static_cast<std::remove_reference_t<P>*>(args[I])...);
    }
  };
  template <class R, class C, class... P>
  struct ConstMember {
    R (C::*method)(P...) const;
    using Params = void(std::remove_cvref_t<P>...);
    void Call(void* self, void* const* args) const { Apply(self, args, std::index_sequence_for<P...>{}); }
    template <std::size_t... I>
    void Apply(void* self, void* const* args, std::index_sequence<I...>) const {
      (static_cast<const T*>(self)->*method)(*static_cast<std::remove_reference_t<P>*>(args[I])...);
    }
  };
  template <class R, class... P>
  struct Function {
    R (*function)(P...);
    using Params = void(std::remove_cvref_t<P>...);
    void Call(void*, void* const* args) const { Apply(args, std::index_sequence_for<P...>{}); }
    template <std::size_t... I>
    void Apply(void* const* args, std::index_sequence<I...>) const {
      function(*static_cast<std::remove_reference_t<P>*>(args[I])...);
    }
  };

  template <class Callable>
  void AddMethod(std::string name, bool isStatic, bool isPrivate, Callable callable) {
    MethodInfo method;
    method.name = std::move(name);
    method.isStatic = isStatic;
    method.isPrivate = isPrivate;
    method.declaringType = &info_;
    method.signature = std::type_index(typeid(typename Callable::Params));
    method.target = std::make_shared<Callable>(callable);
    method.invoke = [](const MethodInfo& m, void* self, void* const* args) {
      static_cast<const Callable*>(m.target.get())->Call(self, args);
    };
    info_.methods.push_back(std::move(method));
  }

  TypeInfo& info_;
  bool fresh_;
};

template <class T, class Base>
TypeBuilder<T> Types::Register(std::string name) {
  auto [info, fresh] = Add(std::type_index(typeid(T)), std::move(name));
  if (fresh) {
    if constexpr (!std::is_void_v<Base>) {
      static_assert(std::is_base_of_v<Base, T>);
      info->base = Find(std::type_index(typeid(Base)));
      if (!info->base) throw std::logic_error("type " + info->name + " registered before its base");
      info->toBase = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
    }
    if constexpr (std::is_base_of_v<Object, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      SetCreate(*info, [] { return std::unique_ptr<Object>(std::make_unique<T>()); });
  }
  return TypeBuilder<T>(*info, fresh);
}

}  // namespace engine
