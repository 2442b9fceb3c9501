#pragma once

#include "core/items/UsableItem.h"

namespace engine {
class Template;
}

namespace kv {

// Places an object in the world (a guild flag, a banner); the game server does the placing.
class SummonObjectItem : public UsableItem {
 public:
  const engine::Template* gobToSpawn = nullptr;
  bool consumeObject = false;

  // Refused in the football and capture-the-flag arenas ("Can't use here"),
  // in combat ("Still in combat"), and for a guild flag outside a guild ("No
  // guild") or outside an open-PvP zone ("Have to be in pvp area"); then the
  // level limits and the cooldown.
  bool CanUse(Player& player, int inventoryIndex) const override;
  bool Use(Player& player, int inventoryIndex) const override { return UseOnGameServer(player, inventoryIndex); }
  // Whether the object is a guild flag.
  bool SummonsGuildFlag() const;

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
