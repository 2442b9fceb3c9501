#pragma once

#include <cstdint>
#include <optional>

#include "core/items/UsableItem.h"

namespace engine {
class Template;
}

namespace kv {

// The base of the items that summon a companion the player owns (pets, mounts).
// The companion's stored state lives in the item (Item::summoned...).
class SummonableItem : public UsableItem {
 public:
  // What a use of the item makes: an object with a Summonable.
  const engine::Template* summonPrefab = nullptr;
  // Bronze that reviving a dead companion at a non-player character takes.
  std::int64_t revivePrice = 10;
  // The item is used up when its companion dies.
  bool removeItemIfDied = false;

  // The maximum health of summonPrefab's companion as the template stands (its
  // own level, no buffs); 0 without one. Found once: definitions never change.
  std::int32_t CompanionHealthMax() const;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  // Only its kinds are data assets.
  SummonableItem() = default;

 private:
  mutable std::optional<std::int32_t> companionHealthMax_;
};

// A pet: its item lives in the pet bag; a new one draws its colour value and shine.
class PetItem : public SummonableItem {};

// A mount: its item lives in the inventory; a new one draws its shine.
class MountItem : public SummonableItem {};

}  // namespace kv
