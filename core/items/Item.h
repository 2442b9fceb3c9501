#pragma once

#include <cstdint>
#include <string>

#include "core/items/EnchantType.h"
#include "engine/math/Color.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class Sprite;
}

namespace kv {

class ScriptableItem;

// One item: which definition it is (by name hash) and what may differ between
// two copies of it. A plain value: read it, change the copy, write it back.
// The fields are in wire order.
struct Item {
  // GetStableHashCode of the definition's name.
  std::int32_t hash = 0;
  // The pet or mount summoned from this item while it is out; none otherwise.
  engine::Ref<engine::SceneObject> summoned;
  // The companion's nickname; empty when not named.
  std::string summonedName;
  // A pet's colour value from 0 to 10 (its hue is this times 36 degrees).
  float summonedCP = 0;
  std::int32_t summonedHealth = 0;
  std::int32_t summonedLevel = 0;
  std::int64_t summonedExperience = 0;
  // A rare look of a pet or mount.
  bool shiny = false;
  // Rarity grade: 0 common, 1 uncommon, 2 rare, 3 epic, 4 legendary.
  std::uint8_t rarety = 0;
  // 0 or 1; 1 rotates which attribute each equipment bonus feeds.
  std::uint8_t mode = 0;
  // 1 when bound to its owner (equipped or enchanted).
  std::uint8_t linked = 0;
  // red * 65536 + green * 256 + blue; 0 when not dyed.
  std::int32_t dye = 0;
  // Four enchant levels, one unsigned byte each, indexed by EnchantType from the lowest byte.
  std::int32_t enchant = 0;

  static constexpr engine::Color raretyUncommun{133 / 255.0f, 229 / 255.0f, 149 / 255.0f, 1};
  static constexpr engine::Color raretyRare{133 / 255.0f, 154 / 255.0f, 229 / 255.0f, 1};
  static constexpr engine::Color raretyEpique{199 / 255.0f, 90 / 255.0f, 210 / 255.0f, 1};
  static constexpr engine::Color raretyLegendary{255 / 255.0f, 154 / 255.0f, 0, 1};

  Item() = default;
  // A common, unbound, undyed, unenchanted item of the definition.
  explicit Item(const ScriptableItem& data);

  // The definition; raises MissingDefinition when no definition has `hash`.
  // Every property below that reads the definition does the same.
  const ScriptableItem& data() const;
  const std::string& name() const;
  std::int32_t maxStack() const;
  std::int64_t buyPrice() const;
  std::int64_t itemMallPrice() const;
  bool sellable() const;
  bool tradable() const;
  bool destroyable() const;
  const engine::Sprite* image() const;
  // What a shop pays: a third of the definition's sell value, truncated.
  std::int64_t sellPrice() const;

  // The enchant levels, 0 to 255 each.
  int strenghtEnchant() const { return GetEnchant(EnchantType::Strenght); }
  int defenseEnchant() const { return GetEnchant(EnchantType::Defense); }
  int agilityEnchant() const { return GetEnchant(EnchantType::Agility); }
  int staminaEnchant() const { return GetEnchant(EnchantType::Stamina); }
  int totalEnchant() const;
  int GetEnchant(EnchantType type) const;
  void SetEnchant(EnchantType type, std::uint8_t level);

  // Bronze for the next enchantment: 1.1^totalEnchant * minLevel * 2000 in
  // single precision, truncated; 99999999 for anything but equipment.
  std::int64_t costNextEnchant() const;
  // The diamond that destroying this equipment gives at its grade, or none:
  // none for other items, for grades above rare (above epic for crafting) and
  // for a diamond missing from the data.
  const ScriptableItem* GetDiamondDestroy(bool forCraft) const;
  // The colour of the grade; white for common and unknown grades.
  engine::Color getRaretyColor() const;

  // The definition's tooltip with the companion's health, level and experience,
  // then the "ToolTip_" hooks. Empty, with a warning, when no definition has `hash`.
  std::string ToolTip() const;
  void ToolTip_Example(std::string&) {}

  // Same definition, companion (object, name, health, level, experience,
  // colour value) and rarety; shine, mode, binding, dye and enchantment do not count.
  bool Equals(const Item& other) const;
  friend bool operator==(const Item& a, const Item& b) { return a.Equals(b); }
  // Equal in every field, binding, dye, enchantment, mode and shine included:
  // only such units share a stack, so that joining one never binds, unbinds,
  // recolours or disenchants anything.
  bool StacksWith(const Item& other) const;
};

}  // namespace kv
