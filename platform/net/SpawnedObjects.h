#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace engine {

class NetworkIdentity;
class World;

// The objects spawned in one world, by network id, in spawn order. The server
// fills it when it spawns; a client when spawns arrive; on a host both share it.
class SpawnedObjects {
 public:
  explicit SpawnedObjects(World&) {}

  NetworkIdentity* Find(std::uint32_t netId) const {
    if (netId < direct_.size()) return direct_[netId];
    auto found = objects_.find(netId);
    return found == objects_.end() ? nullptr : found->second;
  }
  const std::map<std::uint32_t, NetworkIdentity*>& all() const { return objects_; }
  std::size_t size() const { return objects_.size(); }
  // How many objects have left so far: what was found by network id is still
  // there while this stays.
  std::uint64_t removals() const { return removals_; }

  void Add(std::uint32_t netId, NetworkIdentity& identity) {
    objects_[netId] = &identity;
    if (netId >= direct_.size()) Grow(netId);
    if (netId < direct_.size()) direct_[netId] = &identity;
  }
  void Remove(std::uint32_t netId) {
    objects_.erase(netId);
    if (netId < direct_.size()) direct_[netId] = nullptr;
    ++removals_;
  }

 private:
  // Ids are handed out counting up, so the low ones are found by place, one
  // read for each message of a frame instead of a walk down the tree. An id far
  // beyond the objects held (a long run's, or a hostile one) stays in the tree.
  void Grow(std::uint32_t netId) {
    const std::size_t limit = 2 * objects_.size() + 1024;
    if (netId >= limit) return;
    const std::size_t from = direct_.size();
    direct_.resize(std::max<std::size_t>(netId + 1, std::min(2 * from, limit)), nullptr);
    for (auto it = objects_.lower_bound(static_cast<std::uint32_t>(from));
         it != objects_.end() && it->first < direct_.size(); ++it)
      direct_[it->first] = it->second;
  }

  std::map<std::uint32_t, NetworkIdentity*> objects_;
  std::vector<NetworkIdentity*> direct_;  // by id, below a bound: the same as the tree
  std::uint64_t removals_ = 0;
};

}  // namespace engine
