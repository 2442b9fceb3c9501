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

  std::uint64_t dirtyBit() const { return mask_; }

 protected:
  SyncVarBase(NetworkBehaviour& owner, std::type_index ownerClass)
      : owner_(owner), mask_(owner.AddSyncVar(ownerClass, *this)) {}
  virtual ~SyncVarBase() = default;

  void MarkDirty() {
    owner_.StateChanged();
    owner_.SetDirtyBit(mask_);
  }
  // A received value took the place of the one held.
  void Replaced() { owner_.StateChanged(); }
  // False, logged, for a text above the wire's limit.
  template <class T>
  bool FitsTheWire(const T& value) const {
    std::size_t bytes = 0;
    if constexpr (std::is_same_v<T, std::string>) bytes = value.size();
    else if constexpr (std::is_same_v<T, NullableString>) bytes = value ? value->size() : 0;
    if (bytes <= NetworkWriter::kMaxStringBytes) return true;
    Log::Error("a synchronised variable of \"{}\" refused a text of {} bytes: the limit is 32768", owner_.name(),
               bytes);
    return false;
  }
  bool HookRunsOnSet() const { return owner_.RunsHooksOnServerWrites(); }
  // Runs a change hook, logging what it raises.
  template <class Body>
  void RunHook(Body&& body) {
    LifeSteps::Guard(owner_, "a synchronised variable's hook", std::forward<Body>(body));
  }

 private:
  friend class NetworkBehaviour;
  virtual void Write(NetworkWriter& writer) const = 0;
  // Reading happens in two steps: the value is read aside, then applied once the
  // whole state has been read (or dropped when it could not be).
  virtual void ReadPending(NetworkReader& reader) = 0;
  virtual void CommitPending() = 0;
  virtual void DropPending() = 0;

  NetworkBehaviour& owner_;
  std::uint64_t mask_;
};

template <class T>
class SyncVar final : public SyncVarBase {
 public:
  using Hook = std::function<void(const T& oldValue, const T& newValue)>;

  template <class Owner>
  explicit SyncVar(Owner* owner, T initial = T{}) : SyncVarBase(*owner, typeid(Owner)), value_(std::move(initial)) {}
  // With a change hook: a member of the owning class taking (old, new).
  template <class Owner, class A, class B>
  SyncVar(Owner* owner, T initial, void (Owner::*hook)(A, B)) : SyncVar(owner, std::move(initial)) {
    hook_ = std::make_unique<Hook>(
        [owner, hook](const T& oldValue, const T& newValue) { (owner->*hook)(oldValue, newValue); });
  }

  const T& get() const { return value_; }
  operator const T&() const { return value_; }  // NOLINT: reads like the value
  SyncVar& operator=(const T& value) {
    Set(value);
    return *this;
  }
  void Set(const T& value) {
    if (SyncEquals(value_, value) || !FitsTheWire(value)) return;
    if (!hook_ || inHook_ || !HookRunsOnSet()) {
      value_ = value;
      MarkDirty();
      return;
    }
    T old = std::exchange(value_, value);
    MarkDirty();
    inHook_ = true;
    RunHook([&] { (*hook_)(old, value_); });
    inHook_ = false;
  }

 private:
  void Write(NetworkWriter& writer) const override { writer.Write(value_); }
  void ReadPending(NetworkReader& reader) override {
    T read = reader.Read<T>();
    if (!pending_) pending_ = std::make_unique<std::optional<T>>();
    *pending_ = std::move(read);
  }
  void CommitPending() override {
    if (!pending_ || !*pending_) return;
    std::optional<T>& pending = *pending_;
    if (SyncEquals(value_, *pending)) {
      pending.reset();
      return;
    }
    T old = std::exchange(value_, std::move(*pending));
    pending.reset();
    Replaced();
    if (hook_) RunHook([&] { (*hook_)(old, value_); });
  }
  void DropPending() override {
    if (pending_) pending_->reset();
  }

  // The value first and the rest out of line: a server's frame reads many
  // variables of many objects, and only a client's reading or a hook needs more.
  T value_;
  bool inHook_ = false;
  // Where a received value waits to be applied, made for the first one.
  std::unique_ptr<std::optional<T>> pending_;
  std::unique_ptr<Hook> hook_;
};

}  // namespace engine
