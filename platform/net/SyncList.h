#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "net/NetworkReader.h"
#include "net/NetworkWriter.h"
#include "net/SyncCollectionState.h"
#include "net/SyncEquals.h"
#include "net/SyncObject.h"

namespace engine {

// What makes two elements of a list one kind, for a list that names none: no
// two elements are.
struct NoKinds {
  template <class T>
  bool operator()(const T&, const T&) const {
    return false;
  }
};

// A synchronised list of value records (see SyncObject). Elements are replaced
// whole: to change one, read it, change the copy and Set it back.
//
// Wire form, the layer's own: the whole list is its uint32 count, the elements
// and the uint32 number of changes still unsent; changes are a uint32 count, then
// per change a byte (SyncOperation) followed by, for Add the element, for Insert
// and Set a uint32 index and the element, for Remove the index, for Clear nothing.
//
// A list whose readers work something out of what its elements are, not of all
// their fields (a definition and its level, say, not the times of its use),
// names what makes two elements of one kind: its owner's kindsVersion() then
// holds while a Set only puts an element of the same kind in place.
template <class T, class SameKind = NoKinds>
class SyncList : public SyncObject {
 public:
  // (kind, index, old element, new element); the missing element is T{}.
  using Callback = std::function<void(SyncOperation op, int index, const T& oldItem, const T& newItem)>;
  using const_iterator = typename std::vector<T>::const_iterator;

  explicit SyncList(NetworkBehaviour* owner = nullptr) : SyncObject(owner) {}

  Callback callback;

  int size() const { return static_cast<int>(state_.items.size()); }
  bool empty() const { return state_.items.empty(); }
  const T& operator[](int index) const { return state_.items[Checked(index, state_.items.size())]; }
  const_iterator begin() const { return state_.items.begin(); }
  const_iterator end() const { return state_.items.end(); }
  const std::vector<T>& items() const { return state_.items; }

  bool Contains(const T& item) const { return IndexOf(item) >= 0; }
  int IndexOf(const T& item) const {
    for (std::size_t i = 0; i < state_.items.size(); ++i)
      if (state_.items[i] == item) return static_cast<int>(i);
    return -1;
  }
  template <class Predicate>
  int FindIndex(Predicate&& matches) const {
    for (std::size_t i = 0; i < state_.items.size(); ++i)
      if (matches(state_.items[i])) return static_cast<int>(i);
    return -1;
  }
  // The first matching element, or none.
  template <class Predicate>
  const T* Find(Predicate&& matches) const {
    const int index = FindIndex(std::forward<Predicate>(matches));
    return index < 0 ? nullptr : &state_.items[static_cast<std::size_t>(index)];
  }

  void Add(const T& item) {
    CheckWritable();
    state_.items.push_back(item);
    Changed(SyncOperation::Add, size() - 1, T{}, state_.items.back());
  }
  void Insert(int index, const T& item) {
    CheckWritable();
    const std::size_t at = Checked(index, state_.items.size() + 1);
    state_.items.insert(state_.items.begin() + static_cast<std::ptrdiff_t>(at), item);
    Changed(SyncOperation::Insert, index, T{}, state_.items[at]);
  }
  void RemoveAt(int index) {
    CheckWritable();
    const std::size_t at = Checked(index, state_.items.size());
    T old = std::move(state_.items[at]);
    state_.items.erase(state_.items.begin() + static_cast<std::ptrdiff_t>(at));
    Changed(SyncOperation::Remove, index, old, T{});
  }
  // Removes the first element equal to the item; false when there is none.
  bool Remove(const T& item) {
    const int index = IndexOf(item);
    if (index < 0) return false;
    RemoveAt(index);
    return true;
  }
  void Clear() {
    CheckWritable();
    state_.items.clear();
    Changed(SyncOperation::Clear, 0, T{}, T{});
  }
  // Records nothing when the element equals the one in place.
  void Set(int index, const T& item) {
    CheckWritable();
    const std::size_t at = Checked(index, state_.items.size());
    if (SyncEquals(state_.items[at], item)) return;
    T old = std::exchange(state_.items[at], item);
    Changed(SyncOperation::Set, index, old, state_.items[at]);
  }

  bool IsDirty() const override { return !state_.changes.empty(); }
  // Goes up with every change on this side: what a reader worked out from the
  // elements holds while it stays.
  std::uint64_t version() const { return version_; }

 private:
  struct Change {
    SyncOperation op;
    std::uint32_t index;
    T item;
  };

  static std::size_t Checked(int index, std::size_t limit) {
    if (index < 0 || static_cast<std::size_t>(index) >= limit)
      throw std::out_of_range("index " + std::to_string(index) + " is outside a synchronised list of " +
                              std::to_string(limit) + " places");
    return static_cast<std::size_t>(index);
  }
  void Changed(SyncOperation op, int index, const T& oldItem, const T& newItem) {
    Record(state_.changes, Change{op, static_cast<std::uint32_t>(index), newItem});
    Notify(op, index, oldItem, newItem);
  }
  void Notify(SyncOperation op, int index, const T& oldItem, const T& newItem) {
    ++version_;
    if (op != SyncOperation::Set || !SameKind{}(oldItem, newItem)) KindsTouched();
    Touched();
    if (callback) RunCallback([&] { callback(op, index, oldItem, newItem); });
  }

  void WriteAll(NetworkWriter& writer) const override {
    writer.WriteUInt32(static_cast<std::uint32_t>(state_.items.size()));
    for (const T& item : state_.items) writer.Write(item);
    writer.WriteUInt32(static_cast<std::uint32_t>(state_.changes.size()));
  }
  void WriteDelta(NetworkWriter& writer) const override {
    writer.WriteUInt32(static_cast<std::uint32_t>(state_.changes.size()));
    for (const Change& change : state_.changes) {
      writer.WriteByte(static_cast<std::uint8_t>(change.op));
      if (change.op == SyncOperation::Insert || change.op == SyncOperation::Set ||
          change.op == SyncOperation::Remove)
        writer.WriteUInt32(change.index);
      if (change.op == SyncOperation::Add || change.op == SyncOperation::Insert || change.op == SyncOperation::Set)
        writer.Write(change.item);
    }
  }

  void ReadAllPending(NetworkReader& reader) override {
    const std::uint32_t count = reader.ReadUInt32();
    if (count > reader.remaining())
      throw EndOfDataError("a list of " + std::to_string(count) + " elements is too large for the " +
                           std::to_string(reader.remaining()) + " bytes left");
    std::vector<T> items;
    items.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) items.push_back(reader.Read<T>());
    state_.pendingAll = std::move(items);
    state_.pendingChangesAhead = reader.ReadUInt32();
  }
  void ReadDeltaPending(NetworkReader& reader) override {
    const std::uint32_t count = reader.ReadUInt32();
    if (count > reader.remaining())
      throw EndOfDataError(std::to_string(count) + " list changes are too many for the " +
                           std::to_string(reader.remaining()) + " bytes left");
    std::size_t length = state_.items.size();
    std::uint32_t ahead = state_.changesAhead;
    state_.pendingChanges.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
      Change change{static_cast<SyncOperation>(reader.ReadByte()), 0, T{}};
      switch (change.op) {
        case SyncOperation::Add: change.item = reader.Read<T>(); break;
        case SyncOperation::Clear: break;
        case SyncOperation::Insert:
        case SyncOperation::Set:
          change.index = reader.ReadUInt32();
          change.item = reader.Read<T>();
          break;
        case SyncOperation::Remove: change.index = reader.ReadUInt32(); break;
        default: throw EndOfDataError("unknown list change " + std::to_string(static_cast<int>(change.op)));
      }
      if (ahead > 0) {  // already in the initial state this client got
        --ahead;
        continue;
      }
      const bool fits = change.op == SyncOperation::Insert ? change.index <= length
                        : change.op == SyncOperation::Set || change.op == SyncOperation::Remove ? change.index < length
                                                                                                 : true;
      if (!fits)
        throw EndOfDataError("a list change at index " + std::to_string(change.index) + " of a list of " +
                             std::to_string(length) + " elements");
      if (change.op == SyncOperation::Add || change.op == SyncOperation::Insert) ++length;
      if (change.op == SyncOperation::Remove) --length;
      if (change.op == SyncOperation::Clear) length = 0;
      state_.pendingChanges.push_back(std::move(change));
    }
    state_.pendingDelta = true;
    state_.pendingChangesAhead = ahead;
  }
  void CommitPending() override {
    ++version_;  // the whole list may have been replaced
    if (state_.pendingAll) KindsTouched();
    Touched();
    state_.CommitPending([this](Change& change) { Apply(change); });
  }
  void Apply(Change& change) {
    const int index = static_cast<int>(change.index);
    const std::size_t at = change.index;
    switch (change.op) {
      case SyncOperation::Add:
        state_.items.push_back(std::move(change.item));
        Notify(SyncOperation::Add, size() - 1, T{}, state_.items.back());
        break;
      case SyncOperation::Clear:
        state_.items.clear();
        Notify(SyncOperation::Clear, 0, T{}, T{});
        break;
      case SyncOperation::Insert:
        state_.items.insert(state_.items.begin() + static_cast<std::ptrdiff_t>(at), std::move(change.item));
        Notify(SyncOperation::Insert, index, T{}, state_.items[at]);
        break;
      case SyncOperation::Remove: {
        T old = std::move(state_.items[at]);
        state_.items.erase(state_.items.begin() + static_cast<std::ptrdiff_t>(at));
        Notify(SyncOperation::Remove, index, old, T{});
        break;
      }
      case SyncOperation::Set: {
        T old = std::exchange(state_.items[at], std::move(change.item));
        Notify(SyncOperation::Set, index, old, state_.items[at]);
        break;
      }
    }
  }
  void DropPending() override { state_.DropPending(); }
  void ClearChanges() override { state_.changes.clear(); }

  std::uint64_t version_ = 0;  // before the elements: read together
  SyncCollectionState<std::vector<T>, Change> state_;
};

}  // namespace engine
