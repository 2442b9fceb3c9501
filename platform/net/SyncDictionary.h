/*
 * Keeps a key-ordered map that the server changes and clients copy. A write passes CheckWritable,
 * alters the map, then goes through Changed, which records it and runs the callback; WriteAll and
 * WriteDelta put the result on the wire, and ClearChanges empties the record. A client reads into
 * pending fields first and only CommitPending touches the live map, so a read that throws leaves
 * the items as they were. K and V must be default constructible, since a Clear carries K{} and
 * V{}.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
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

// A synchronised dictionary of value records (see SyncObject), in key order.
//
// Wire form, the layer's own: the whole dictionary is its uint32 count, each key
// and value, and the uint32 number of changes still unsent; changes are a uint32
// count, then per change a byte (SyncOperation) followed by, for Add and Set the
// key and the value, for Remove the key, for Clear nothing.
template <class K, class V>
class SyncDictionary : public SyncObject {
 public:
  // (kind, key, value): the new value, or for Remove the value removed.
  using Callback = std::function<void(SyncOperation op, const K& key, const V& value)>;
  using const_iterator = typename std::map<K, V>::const_iterator;

  explicit SyncDictionary(NetworkBehaviour* owner = nullptr) : SyncObject(owner) {}

  Callback callback;

  int size() const { return static_cast<int>(state_.items.size()); }
  bool empty() const { return state_.items.empty(); }
  const_iterator begin() const { return state_.items.begin(); }
  const_iterator end() const { return state_.items.end(); }
  bool ContainsKey(const K& key) const { return state_.items.contains(key); }
  // The value, or none.
  const V* TryGet(const K& key) const {
    // The pointer stays good while other keys come and go, and shows what Set later assigns; it
    // dies when its key is removed or the map is cleared or replaced.
    auto found = state_.items.find(key);
    return found == state_.items.end() ? nullptr : &found->second;
  }
  const V& at(const K& key) const { return state_.items.at(key); }

  // Adds a key that is not there yet; raises std::invalid_argument otherwise.
  void Add(const K& key, const V& value) {
    CheckWritable();
    if (!state_.items.emplace(key, value).second) throw std::invalid_argument("the key is already in the dictionary");
    Changed(SyncOperation::Add, key, value);
  }
  // Adds the key or replaces its value; records nothing when the value is the same.
  void Set(const K& key, const V& value) {
    CheckWritable();
    auto found = state_.items.find(key);
    if (found == state_.items.end()) {
      state_.items.emplace(key, value);
      Changed(SyncOperation::Add, key, value);
      return;
    }
    if (SyncEquals(found->second, value)) return;
    found->second = value;
    Changed(SyncOperation::Set, key, value);
  }
  bool Remove(const K& key) {
    CheckWritable();
    auto found = state_.items.find(key);
    if (found == state_.items.end()) return false;
    // Taken out before the erase destroys its node, because the callback is given the removed
    // value.
    V old = std::move(found->second);
    state_.items.erase(found);
    Changed(SyncOperation::Remove, key, old);
    return true;
  }
  void Clear() {
    CheckWritable();
    state_.items.clear();
    Changed(SyncOperation::Clear, K{}, V{});
  }

  bool IsDirty() const override { return !state_.changes.empty(); }

 private:
  struct Change {
    SyncOperation op;
    K key;
    V value;
  };

  void Changed(SyncOperation op, const K& key, const V& value) {
    // Recording comes first: a callback that writes to this dictionary again then queues its
    // change after this one, the order in which clients must replay them.
    Record(state_.changes, Change{op, key, value});
    Notify(op, key, value);
  }
  void Notify(SyncOperation op, const K& key, const V& value) {
    Touched();
    if (callback) RunCallback([&] { callback(op, key, value); });
  }

  void WriteAll(NetworkWriter& writer) const override {
    writer.WriteUInt32(static_cast<std::uint32_t>(state_.items.size()));
    for (const auto& [key, value] : state_.items) {
      writer.Write(key);
      writer.Write(value);
    }
    // The items above already contain the unsent changes, so a joining client needs their number
    // to skip them. With 3 unsent, it stores 3 and drops the first 3 changes it reads later.
    writer.WriteUInt32(static_cast<std::uint32_t>(state_.changes.size()));
  }
  void WriteDelta(NetworkWriter& writer) const override {
    writer.WriteUInt32(static_cast<std::uint32_t>(state_.changes.size()));
    for (const Change& change : state_.changes) {
      writer.WriteByte(static_cast<std::uint8_t>(change.op));
      if (change.op == SyncOperation::Clear) continue;
      writer.Write(change.key);
      // The removed value is in the record but is not sent; the receiver takes it from its own
      // map.
      if (change.op != SyncOperation::Remove) writer.Write(change.value);
    }
  }

  void ReadAllPending(NetworkReader& reader) override {
    const std::uint32_t count = reader.ReadUInt32();
    // Checked before the loop so that a false count cannot drive it: 1000 entries claimed with 40
    // bytes left throws at once.
    if (count > reader.remaining())
      throw EndOfDataError("a dictionary of " + std::to_string(count) + " entries is too large for the " +
                           std::to_string(reader.remaining()) + " bytes left");
    std::map<K, V> items;
    for (std::uint32_t i = 0; i < count; ++i) {
      K key = reader.Read<K>();
      // A key sent twice keeps its last value.
      items.insert_or_assign(std::move(key), reader.Read<V>());
    }
    state_.pendingAll = std::move(items);
    state_.pendingChangesAhead = reader.ReadUInt32();
  }
  void ReadDeltaPending(NetworkReader& reader) override {
    const std::uint32_t count = reader.ReadUInt32();
    if (count > reader.remaining())
      throw EndOfDataError(std::to_string(count) + " dictionary changes are too many for the " +
                           std::to_string(reader.remaining()) + " bytes left");
    std::uint32_t ahead = state_.changesAhead;
    state_.pendingChanges.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
      Change change{static_cast<SyncOperation>(reader.ReadByte()), K{}, V{}};
      switch (change.op) {
        case SyncOperation::Add:
        case SyncOperation::Set:
          change.key = reader.Read<K>();
          change.value = reader.Read<V>();
          break;
        case SyncOperation::Remove: change.key = reader.Read<K>(); break;
        case SyncOperation::Clear: break;
        default: throw EndOfDataError("unknown dictionary change " + std::to_string(static_cast<int>(change.op)));
      }
      // Skipped only after being read in full, since the reader has to stand at the next change.
      // With changesAhead 3 and 5 changes, the first 3 are dropped and 2 kept; with 2 changes,
      // both are dropped and 1 is carried to the next delta.
      if (ahead > 0) {
        --ahead;
        continue;
      }
      state_.pendingChanges.push_back(std::move(change));
    }
    // Set even when every change was skipped, so that the commit still stores the lowered count.
    state_.pendingDelta = true;
    state_.pendingChangesAhead = ahead;
  }
  void CommitPending() override {
    Touched();  // the whole dictionary may have been replaced
    // Replacing the whole map runs no callback; only changes applied one by one do.
    state_.CommitPending([this](Change& change) { Apply(change); });
  }
  void Apply(Change& change) {
    switch (change.op) {
      case SyncOperation::Add:
      case SyncOperation::Set:
        // An Add for a key already here overwrites and a Set for a missing key inserts; the
        // callback still gets the kind that was sent.
        state_.items.insert_or_assign(change.key, change.value);
        Notify(change.op, change.key, change.value);
        break;
      case SyncOperation::Remove: {
        auto found = state_.items.find(change.key);
        // An absent key is passed over without a callback.
        if (found == state_.items.end()) break;
        V old = std::move(found->second);
        state_.items.erase(found);
        Notify(SyncOperation::Remove, change.key, old);
        break;
      }
      case SyncOperation::Clear:
        state_.items.clear();
        Notify(SyncOperation::Clear, K{}, V{});
        break;
      case SyncOperation::Insert: break;
    }
  }
  void DropPending() override { state_.DropPending(); }
  void ClearChanges() override { state_.changes.clear(); }

  SyncCollectionState<std::map<K, V>, Change> state_;
};

}  // namespace engine
