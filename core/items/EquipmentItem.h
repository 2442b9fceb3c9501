#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/items/UsableItem.h"

namespace kv {

// An item worn in an equipment slot: flat bonuses, and four attribute bonuses
// shaped by the item's rarity grade and mode.
class EquipmentItem : public UsableItem {
 public:
  // Worn on the head, hides the character's hair.
  bool hideHair = false;
  // Must equal an equipment slot's required category to go there.
  std::string category;
  std::int32_t healthBonus = 0;
  std::int32_t damageBonus = 0;
  std::int32_t manaBonus = 0;
  std::int32_t defenseBonus = 0;
  std::int32_t agilityBonus = 0;
  std::int32_t strenghtBonus = 0;
  std::int32_t staminaBonus = 0;
  // Fractions: 0.05 is 5 %.
  float blockChanceBonus = 0;
  float criticalChanceBonus = 0;
  // The pictures that dress the character.
  std::vector<const engine::Sprite*> sprites;

  // defenseBonus + agilityBonus + strenghtBonus + staminaBonus.
  std::int32_t TotalBonus() const;

  // Which of the four attribute bonuses is the largest, ties going to defence,
  // then agility, then strength; exactly one is true.
  bool isDefenseMaxStat() const;
  bool isAgilityMaxStat() const;
  bool isStrenghtMaxStat() const;
  bool isStaminaMaxStat() const;

  // The attribute bonuses an item of this definition gives, by the item's
  // rarety and mode bytes. Mode 0 shows each field as it is; any other mode
  // rotates them (defence shows stamina, stamina agility, agility strength,
  // strength defence). The stat fed by the largest field gains
  // rarety * max(1, total * 0.2). The item's enchant levels come on top.
  std::int32_t GetDefenseBonus(std::uint8_t rarety, std::uint8_t mode) const;
  std::int32_t GetStrenghtBonus(std::uint8_t rarety, std::uint8_t mode) const;
  std::int32_t GetAgilityBonus(std::uint8_t rarety, std::uint8_t mode) const;
  std::int32_t GetStaminaBonus(std::uint8_t rarety, std::uint8_t mode) const;

  // The diamond that destroying this item gives, by minLevel ("Blue Diamond"
  // below 20 ... "Gold Diamond" from 120); Item::GetDiamondDestroy adds the grade.
  std::string GetDiamondDestroyName() const;

  // Cosmetic categories (holding "Visual", "Fantasy", "Wings" or "Cloak"):
  // never enchanted.
  bool isVisualCategory() const;

  // Whether equipment slot `equipmentIndex` takes the item of inventory slot
  // `inventoryIndex`: the slot's class (if any) is the player's, the item is
  // usable (UsableItem::CanUse, with its refusal texts) and its category is the
  // slot's required one.
  bool CanEquip(Player& player, int inventoryIndex, int equipmentIndex) const;
  // The first equipment slot that takes it, or -1.
  int FindEquipableSlotFor(Player& player, int inventoryIndex) const;
  // Usable when some slot takes it; the use starts the cooldown and equips it there.
  bool CanUse(Player& player, int inventoryIndex) const override;
  bool Use(Player& player, int inventoryIndex) const override;

  // Adds {CATEGORY}, {DAMAGEBONUS}, {DEFENSEBONUS}, {HEALTHBONUS}, {MANABONUS},
  // {BLOCKCHANCEBONUS} and {CRITICALCHANCEBONUS} (in whole percent).
  std::string ToolTip() const override;

  void Fields(engine::FieldVisitor& visitor) override;

 private:
  enum class Attribute { Defense, Agility, Strenght, Stamina };
  std::int32_t FieldOf(Attribute attribute) const;
  Attribute MaxStat() const;
  std::int32_t ShownBonus(Attribute shown, std::uint8_t rarety, std::uint8_t mode) const;
};

}  // namespace kv
