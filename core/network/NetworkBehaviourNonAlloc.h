#pragma once

#include <string>

#include "net/NetworkBehaviour.h"

namespace kv {

// Base of the game's own networked components (living things, the player's
// owner-only state, chat, skill effects, movement, NetworkName...). The name is
// read very often (registries of players by name, the name overlay), so it is
// read from the engine once and kept.
class NetworkBehaviourNonAlloc : public engine::NetworkBehaviour {
 public:
  // The object's name; read from the engine again while the kept one is blank.
  const std::string& name() const {
    if (cachedName.find_first_not_of(" \t\n\v\f\r") == std::string::npos) cachedName = engine::NetworkBehaviour::name();
    return cachedName;
  }
  // Renames the object and keeps the new name.
  void name(const std::string& value) {
    sceneObject().name(value);
    cachedName = value;
  }

 private:
  mutable std::string cachedName;  // empty stands for "not read yet"
};

}  // namespace kv
