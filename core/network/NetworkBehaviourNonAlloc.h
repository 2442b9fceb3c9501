#pragma once

#include <memory>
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
    if (!cachedName) cachedName = std::make_unique<std::string>();
    if (cachedName->find_first_not_of(" \t\n\v\f\r") == std::string::npos) *cachedName = engine::NetworkBehaviour::name();
    return *cachedName;
  }
  // Renames the object and keeps the new name.
  void name(const std::string& value) {
    sceneObject().name(value);
    if (cachedName) *cachedName = value;
    else cachedName = std::make_unique<std::string>(value);
  }

 private:
  // Out of line: the derived components' frame fields follow the base's state
  // version, and a frame reads them together while the name is read rarely.
  mutable std::unique_ptr<std::string> cachedName;  // none or empty stand for "not read yet"
};

}  // namespace kv
