#pragma once

#include <span>
#include <vector>

namespace engine {

class NetworkConnection;
class NetworkIdentity;

// Which ready connections observe a spawned object. This rule lets every ready
// connection see every object; a game rule (by distance, by area) derives from it
// and is given to the server. Whatever the rule, a hidden object is seen by its
// owner alone, and an owner always sees its own objects.
class InterestManagement {
 public:
  virtual ~InterestManagement() = default;

  // Asked when a connection becomes ready, and when the object is spawned.
  virtual bool OnCheckObserver(const NetworkIdentity& identity, const NetworkConnection& connection) const;
  // Asked when the server rebuilds the object's observers: adds to `observers` the
  // connections among `ready` that should see it. By default, those that pass
  // OnCheckObserver.
  virtual void OnRebuildObservers(const NetworkIdentity& identity, std::span<NetworkConnection* const> ready,
                                  std::vector<NetworkConnection*>& observers) const;
};

}  // namespace engine
