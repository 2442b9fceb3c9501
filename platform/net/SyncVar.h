#pragma once

// Synchronised variables. Each class level of a networked component declares a
// SyncVarLevel before its variables, naming itself and its direct parent class;
// its variables then take their dirty bits in declaration order, starting at the
// count of variables that the parent class itself declares (a parent without
// variables counts 0):
//
//   class Creature : public NetworkBehaviour {
//     SyncVarLevel<Creature, NetworkBehaviour> syncVarLevel{this};
//    public:
//     SyncVar<std::string> mood{this, "calm"};                        // bit 0
//     SyncVar<std::int32_t> level{this, 1, &Creature::OnLevelChanged};  // bit 1
//     void OnLevelChanged(std::int32_t oldLevel, std::int32_t newLevel);
//   };
//   class Dragon : public Creature {
//     SyncVarLevel<Dragon, Creature> syncVarLevel{this};
//    public:
//     SyncVar<std::int64_t> hoard{this};                               // bit 2
//   };
//
// Writing a variable stores the value and sets its bit only when the value
// differs (strings by content, object references by network id). A text longer
// than the wire carries is refused, logged, and the variable keeps its value: it
// could never be sent and would hold back the component's other changes. A change
// hook runs on a client when a received value differs from the one it had, and on
// a host when the server writes a new value (never re-entered from inside itself).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "engine/runtime/Log.h"
#include "net/NetworkBehaviour.h"
#include "net/NullableString.h"
#include "net/NetworkReader.h"
#include "net/NetworkWriter.h"
#include "net/SyncEquals.h"
#include "net/SyncVarLayout.h"

namespace engine {

template <class Self, class Parent>
class SyncVarLevel {
 public:
  explicit SyncVarLevel(Self* self) {
    static_assert(std::is_base_of_v<NetworkBehaviour, Self>, "a SyncVarLevel belongs to a networked component");
    static_assert(std::is_base_of_v<Parent, Self> && !std::is_same_v<Parent, Self>,
                  "the second argument is the class's direct parent");
    static_cast<NetworkBehaviour&>(*self).OpenSyncVarLevel(typeid(Self), typeid(Parent));
  }
  SyncVarLevel(const SyncVarLevel&) = delete;
  SyncVarLevel& operator=(const SyncVarLevel&) = delete;
};

class SyncVarBase {
 public:
  SyncVarBase(const SyncVarBase&) = delete;
  SyncVarBase& operator=(const SyncVarBase&) = delete;

  std::uint64_t dirtyBit() const { return std::uint64_t{1} << bit_; }

 protected:
  // A variable is a member of its component and knows it by its distance from
  // the component's start: a server frame reads many variables of many objects,
  // and what each carries beside its value is read with it.
  SyncVarBase(NetworkBehaviour& owner, std::type_index ownerClass, std::size_t ownerSize, std::size_t size,
              const SyncVarSteps& steps)
      : ownerOffset_(static_cast<std::int32_t>(reinterpret_cast<const char*>(this) -
                                               reinterpret_cast<const char*>(&owner))),
        bit_(owner.AddSyncVar(ownerClass, ownerSize, *this, size, steps)) {}
  ~SyncVarBase() = default;

  NetworkBehaviour& owner() const {
    return *reinterpret_cast<NetworkBehaviour*>(const_cast<char*>(reinterpret_cast<const char*>(this)) -
                                                 ownerOffset_);
  }
  void MarkDirty() {
    NetworkBehaviour& component = owner();
    component.StateChanged();
    component.SetDirtyBit(dirtyBit());
  }
  // A received value took the place of the one held.
  void Replaced() { owner().StateChanged(); }
  // False, logged, for a text above the wire's limit.
  template <class T>
  bool FitsTheWire(const T& value) const {
    std::size_t bytes = 0;
    if constexpr (std::is_same_v<T, std::string>) bytes = value.size();
    else if constexpr (std::is_same_v<T, NullableString>) bytes = value ? value->size() : 0;
    if (bytes <= NetworkWriter::kMaxStringBytes) return true;
    Log::Error("a synchronised variable of \"{}\" refused a text of {} bytes: the limit is 32768", owner().name(),
               bytes);
    return false;
  }
  bool HookRunsOnSet() const { return owner().RunsHooksOnServerWrites(); }
  // Runs a change hook, logging what it raises.
  template <class Body>
  void RunHook(Body&& body) {
    LifeSteps::Guard(owner(), "a synchronised variable's hook", std::forward<Body>(body));
  }

 private:
  std::int32_t ownerOffset_;
  std::uint8_t bit_;

 protected:
  bool inHook_ = false;  // beside the distance and the bit: no padding of its own
};

template <class T>
class SyncVar final : public SyncVarBase {
 public:
  using Hook = std::function<void(const T& oldValue, const T& newValue)>;

  template <class Owner>
  explicit SyncVar(Owner* owner, T initial = T{})
      : SyncVarBase(*owner, typeid(Owner), sizeof(Owner), sizeof(SyncVar), Steps()), value_(std::move(initial)) {}
  // With a change hook: a member of the owning class taking (old, new).
  template <class Owner, class A, class B>
  SyncVar(Owner* owner, T initial, void (Owner::*hook)(A, B)) : SyncVar(owner, std::move(initial)) {
    aside_ = std::make_unique<Aside>();
    aside_->hook = [owner, hook](const T& oldValue, const T& newValue) { (owner->*hook)(oldValue, newValue); };
  }

  const T& get() const { return value_; }
  operator const T&() const { return value_; }  // NOLINT: reads like the value
  SyncVar& operator=(const T& value) {
    Set(value);
    return *this;
  }
  void Set(const T& value) {
    if (SyncEquals(value_, value) || !FitsTheWire(value)) return;
    if (!aside_ || !aside_->hook || inHook_ || !HookRunsOnSet()) {
      value_ = value;
      MarkDirty();
      return;
    }
    T old = std::exchange(value_, value);
    MarkDirty();
    inHook_ = true;
    RunHook([&] { aside_->hook(old, value_); });
    inHook_ = false;
  }

 private:
  static const SyncVarSteps& Steps() {
    static constexpr SyncVarSteps steps{&Write, &ReadPending, &CommitPending, &DropPending};
    return steps;
  }
  static SyncVar& Of(SyncVarBase& variable) { return static_cast<SyncVar&>(variable); }
  static void Write(const SyncVarBase& variable, NetworkWriter& writer) {
    writer.Write(static_cast<const SyncVar&>(variable).value_);
  }
  static void ReadPending(SyncVarBase& variable, NetworkReader& reader) {
    SyncVar& self = Of(variable);
    T read = reader.Read<T>();
    if (!self.aside_) self.aside_ = std::make_unique<Aside>();
    self.aside_->pending = std::move(read);
  }
  static void CommitPending(SyncVarBase& variable) {
    SyncVar& self = Of(variable);
    if (!self.aside_ || !self.aside_->pending) return;
    std::optional<T>& pending = self.aside_->pending;
    if (SyncEquals(self.value_, *pending)) {
      pending.reset();
      return;
    }
    T old = std::exchange(self.value_, std::move(*pending));
    pending.reset();
    self.Replaced();
    if (self.aside_->hook) self.RunHook([&] { self.aside_->hook(old, self.value_); });
  }
  static void DropPending(SyncVarBase& variable) {
    SyncVar& self = Of(variable);
    if (self.aside_) self.aside_->pending.reset();
  }

  // The hook, and where a received value waits to be applied: out of line, made
  // with the hook or for the first value received.
  struct Aside {
    Hook hook;
    std::optional<T> pending;
  };

  T value_;
  std::unique_ptr<Aside> aside_;
};

}  // namespace engine
