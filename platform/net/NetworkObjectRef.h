#pragma once

#include <cstdint>

#include "engine/scene/SceneObject.h"

namespace engine {

class NetworkIdentity;
class World;

// A synchronised reference to a networked object, held as its network id (0 for
// none) and resolved each time it is read, so that an object not spawned on this
// side reads as none. Two references are equal when their ids are.
struct NetworkObjectRef {
  std::uint32_t netId = 0;

  NetworkObjectRef() = default;
  explicit NetworkObjectRef(std::uint32_t id) : netId(id) {}
  // The identity's network id; 0 for none or an object not spawned.
  explicit NetworkObjectRef(const NetworkIdentity* identity);

  explicit operator bool() const { return netId != 0; }
  NetworkIdentity* Resolve(const World& world) const;
  SceneObject* object(const World& world) const;
  template <class T>
  T* Get(const World& world) const {
    SceneObject* found = object(world);
    return found ? found->GetComponent<T>() : nullptr;
  }

  friend bool operator==(const NetworkObjectRef&, const NetworkObjectRef&) = default;
};

}  // namespace engine
