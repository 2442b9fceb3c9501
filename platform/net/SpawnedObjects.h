#pragma once

#include <cstdint>
#include <map>

namespace engine {

class NetworkIdentity;
class World;

// The objects spawned in one world, by network id, in spawn order. The server
// fills it when it spawns; a client when spawns arrive; on a host both share it.
class SpawnedObjects {
 public:
  explicit SpawnedObjects(World&) {}

  NetworkIdentity* Find(std::uint32_t netId) const {
    auto found = objects_.find(netId);
    return found == objects_.end() ? nullptr : found->second;
  }
  const std::map<std::uint32_t, NetworkIdentity*>& all() const { return objects_; }
  std::size_t size() const { return objects_.size(); }
  // How many objects have left so far: what was found by network id is still
  // there while this stays.
  std::uint64_t removals() const { return removals_; }

  void Add(std::uint32_t netId, NetworkIdentity& identity) { objects_[netId] = &identity; }
  void Remove(std::uint32_t netId) {
    objects_.erase(netId);
    ++removals_;
  }

 private:
  std::map<std::uint32_t, NetworkIdentity*> objects_;
  std::uint64_t removals_ = 0;
};

}  // namespace engine
