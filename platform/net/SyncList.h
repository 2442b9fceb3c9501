#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/NetworkReader.h"
#include "platform/net/NetworkWriter.h"
#include "platform/net/SyncEquals.h"
#include "platform/net/SyncObject.h"

namespace engine {

// A synchronised list of value records (see SyncObject). Elements are replaced
// whole: to change one, read it, change the copy and Set it back.
//
// Wire form, the layer's own: the whole list is its uint32 count, the elements
// and the uint32 number of changes still unsent; changes are a uint32 count, then
// per change a byte (SyncOperation) followed by, for Add the element, for Insert
// and Set a uint32 index and the element, for Remove the index, for Clear nothing.
template <class T>
class SyncList : public SyncObject {
 public:
  // (kind, index, old element, new element); the missing element is T{}.
  using Callback = std::function<void(SyncOperation op, int index, const T& oldItem, const T& newItem)>;
  using const_iterator = typename std::vector<T>::const_iterator;

  explicit SyncList(NetworkBehaviour* owner = nullptr) : SyncObject(owner) {}

  Callback callback;

  int size() const { return static_cast<int>(items_.size()); }
  bool empty() const { return items_.empty(); }
  const T& operator[](int index) const { return items_[Checked(index, items_.size())]; }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  const std::vector<T>& items() const { return items_; }

  bool Contains(const T& item) const { return IndexOf(item) >= 0; }
  int IndexOf(const T& item) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i] == item) return static_cast<int>(i);
    return -1;
  }
  template <class Predicate>
  int FindIndex(Predicate&& matches) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (matches(items_[i])) return static_cast<int>(i);
    return -1;
  }
  // The first matching element, or none.
  template <class Predicate>
  const T* Find(Predicate&& matches) const {
    const int index = FindIndex(std::forward<Predicate>(matches));
    return index < 0 ? nullptr : &items_[static_cast<std::size_t>(index)];
  }

  void Add(const T& item) {
    CheckWritable();
    items_.push_back(item);
    Changed(SyncOperation::Add, size() - 1, T{}, items_.back());
  }
  void Insert(int index, const T& item) {
    CheckWritable();
    const std::size_t at = Checked(index, items_.size() + 1);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), item);
    Changed(SyncOperation::Insert, index, T{}, items_[at]);
  }
  void RemoveAt(int index) {
    CheckWritable();
    const std::size_t at = Checked(index, items_.size());
    T old = std::move(items_[at]);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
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
    items_.clear();
    Changed(SyncOperation::Clear, 0, T{}, T{});
  }
  // Records nothing when the element equals the one in place.
  void Set(int index, const T& item) {
    CheckWritable();
    const std::size_t at = Checked(index, items_.size());
    if (SyncEquals(items_[at], item)) return;
    T old = std::exchange(items_[at], item);
    Changed(SyncOperation::Set, index, old, items_[at]);
  }

  bool IsDirty() const override { return !changes_.empty(); }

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
    if (RecordsChanges()) changes_.push_back({op, static_cast<std::uint32_t>(index), newItem});
    Notify(op, index, oldItem, newItem);
  }
  void Notify(SyncOperation op, int index, const T& oldItem, const T& newItem) {
    if (callback) RunCallback([&] { callback(op, index, oldItem, newItem); });
  }

  void WriteAll(NetworkWriter& writer) const override {
    writer.WriteUInt32(static_cast<std::uint32_t>(items_.size()));
    for (const T& item : items_) writer.Write(item);
    writer.WriteUInt32(static_cast<std::uint32_t>(changes_.size()));
  }
  void WriteDelta(NetworkWriter& writer) const override {
    writer.WriteUInt32(static_cast<std::uint32_t>(changes_.size()));
    for (const Change& change : changes_) {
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
    pendingAll_ = std::move(items);
    pendingChangesAhead_ = reader.ReadUInt32();
  }
  void ReadDeltaPending(NetworkReader& reader) override {
    const std::uint32_t count = reader.ReadUInt32();
    if (count > reader.remaining())
      throw EndOfDataError(std::to_string(count) + " list changes are too many for the " +
                           std::to_string(reader.remaining()) + " bytes left");
    std::size_t length = items_.size();
    std::uint32_t ahead = changesAhead_;
    pendingChanges_.clear();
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
      pendingChanges_.push_back(std::move(change));
    }
    pendingDelta_ = true;
    pendingChangesAhead_ = ahead;
  }
  void CommitPending() override {
    if (pendingAll_) {
      items_ = std::move(*pendingAll_);
      changesAhead_ = pendingChangesAhead_;
    }
    if (pendingDelta_) {
      changesAhead_ = pendingChangesAhead_;
      for (Change& change : pendingChanges_) Apply(change);
    }
    DropPending();
  }
  void Apply(Change& change) {
    const int index = static_cast<int>(change.index);
    const std::size_t at = change.index;
    switch (change.op) {
      case SyncOperation::Add:
        items_.push_back(std::move(change.item));
        Notify(SyncOperation::Add, size() - 1, T{}, items_.back());
        break;
      case SyncOperation::Clear:
        items_.clear();
        Notify(SyncOperation::Clear, 0, T{}, T{});
        break;
      case SyncOperation::Insert:
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(change.item));
        Notify(SyncOperation::Insert, index, T{}, items_[at]);
        break;
      case SyncOperation::Remove: {
        T old = std::move(items_[at]);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
        Notify(SyncOperation::Remove, index, old, T{});
        break;
      }
      case SyncOperation::Set: {
        T old = std::exchange(items_[at], std::move(change.item));
        Notify(SyncOperation::Set, index, old, items_[at]);
        break;
      }
    }
  }
  void DropPending() override {
    pendingAll_.reset();
    pendingChanges_.clear();
    pendingDelta_ = false;
  }
  void ClearChanges() override { changes_.clear(); }

  std::vector<T> items_;
  std::vector<Change> changes_;
  // A client's reading.
  std::uint32_t changesAhead_ = 0;
  std::optional<std::vector<T>> pendingAll_;
  std::vector<Change> pendingChanges_;
  bool pendingDelta_ = false;
  std::uint32_t pendingChangesAhead_ = 0;
};

}  // namespace engine
