#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

// What a synchronised collection keeps besides its items: on the server the
// changes not sent yet, on a client what it has read but not applied yet (a
// refused state is dropped and changes nothing), and how many changes the
// server had still unsent when it wrote the whole collection.
template <class Items, class Change>
struct SyncCollectionState {
  Items items;
  std::vector<Change> changes;
  std::uint32_t changesAhead = 0;
  std::optional<Items> pendingAll;
  std::vector<Change> pendingChanges;
  bool pendingDelta = false;
  std::uint32_t pendingChangesAhead = 0;

  // Applies what was read: the whole collection first, then the changes in order.
  template <class ApplyChange>
  void CommitPending(ApplyChange apply) {
    if (pendingAll) {
      items = std::move(*pendingAll);
      changesAhead = pendingChangesAhead;
    }
    if (pendingDelta) {
      changesAhead = pendingChangesAhead;
      for (Change& change : pendingChanges) apply(change);
    }
    DropPending();
  }
  void DropPending() {
    pendingAll.reset();
    pendingChanges.clear();
    pendingDelta = false;
  }
};

}  // namespace engine
