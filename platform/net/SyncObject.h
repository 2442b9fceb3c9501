#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "net/NetworkBehaviour.h"

namespace engine {

class NetworkReader;
class NetworkWriter;

// The kinds of change of a synchronised collection, as its change callback gets them.
enum class SyncOperation : std::uint8_t { Add, Clear, Insert, Remove, Set };

// A synchronised collection (SyncList, SyncDictionary). It belongs to the
// networked component passed to its constructor, which sends its initial state
// whole and then its changes as operations, before the component's variables and
// in the order the collections were created. Without an owner (or while the owner
// is not spawned) it is a plain collection.
//
// On the server every change is recorded until it has been sent; assigning an
// element equal to the one in place (by the element's ==) records nothing. On a
// client that is not the server the collection can only be read. The change
// callback runs for every change on the side where it happens and on clients as
// changes arrive; a client joining with changes still unsent skips those that its
// initial state already holds.
class SyncObject {
 public:
  virtual ~SyncObject() = default;
  SyncObject(const SyncObject&) = delete;
  SyncObject& operator=(const SyncObject&) = delete;

  // Changes wait to be sent.
  virtual bool IsDirty() const = 0;

 protected:
  explicit SyncObject(NetworkBehaviour* owner);

  // Whether changes are kept for the observers: the owner is spawned on a server.
  bool RecordsChanges() const;
  // Keeps the change for the observers where they are kept, and tells the owner.
  template <class Changes, class Change>
  void Record(Changes& changes, Change&& change) {
    if (!RecordsChanges()) return;
    changes.push_back(std::forward<Change>(change));
    NoteChange();
  }
  // Tells the owner that the elements changed on this side (see stateVersion).
  void Touched() {
    if (owner_) owner_->StateChanged();
  }
  // Tells the owner that the elements' kinds changed (see kindsVersion).
  void KindsTouched() {
    if (owner_) owner_->KindsChanged();
  }
  // Raises std::logic_error where the collection is a client's copy.
  void CheckWritable() const;
  // Runs a change callback, logging what it raises.
  template <class Body>
  void RunCallback(Body&& body) const {
    if (owner_) LifeSteps::Guard(*owner_, "a synchronised collection's callback", std::forward<Body>(body));
    else body();
  }

 private:
  friend class NetworkBehaviour;
  void NoteChange();
  virtual void WriteAll(NetworkWriter& writer) const = 0;
  virtual void WriteDelta(NetworkWriter& writer) const = 0;
  // Reading is read aside, then applied (see SyncVarBase).
  virtual void ReadAllPending(NetworkReader& reader) = 0;
  virtual void ReadDeltaPending(NetworkReader& reader) = 0;
  virtual void CommitPending() = 0;
  virtual void DropPending() = 0;
  virtual void ClearChanges() = 0;

  NetworkBehaviour* owner_;
  std::size_t index_ = 0;  // place among the owner's collections
};

}  // namespace engine
