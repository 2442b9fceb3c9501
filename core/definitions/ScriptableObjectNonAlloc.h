#pragma once

#include <string>

#include "engine/assets/Asset.h"

namespace kv {

// Base of the game's definitions found by name (items, skills, quests, loot
// tables, emojis). The name is read very often (name hashes, lookups), so it
// is read from the engine once and kept.
class ScriptableObjectNonAlloc : public engine::Asset {
 public:
  // The asset's name; read from the engine again while the kept one is blank.
  const std::string& name() const {
    if (cachedName.find_first_not_of(" \t\n\v\f\r") == std::string::npos) cachedName = engine::Asset::name();
    return cachedName;
  }

 protected:
  ScriptableObjectNonAlloc() = default;

 private:
  mutable std::string cachedName;
};

}  // namespace kv
