/*
 * Decides where a piece of equipment can be worn, puts it on, and works out the bonuses it shows.
 * Use and CanUse both go through FindEquipableSlotFor, which asks CanEquip about each slot in
 * turn. The shown bonuses all come from ShownBonus, which combines the item's own fields with the
 * rarety and mode passed in. The item definition itself is not changed by wearing it.
 */
#include "core/items/EquipmentItem.h"

#include <algorithm>
#include <array>

#include "core/definitions/Placeholders.h"
#include "core/support/TextFormat.h"
#include "core/tables/WholeNumber.h"
#include "player/Player.h"

namespace kv {

std::int32_t EquipmentItem::TotalBonus() const {
  // The first term is widened so that the whole sum is taken in 64 bits and cannot overflow before
  // the clamp.
  return WholeNumber::Clamp<std::int32_t>(std::int64_t{defenseBonus} + agilityBonus + strenghtBonus + staminaBonus);
}

// The mix of > and >= in these four tests makes exactly one of them true, ties going to Defense,
// Agility, Strenght, Stamina in that order. With agility and stamina both 5 and the rest 0, only
// agility counts as the highest.
bool EquipmentItem::isDefenseMaxStat() const {
  return defenseBonus >= agilityBonus && defenseBonus >= strenghtBonus && defenseBonus >= staminaBonus;
}
bool EquipmentItem::isAgilityMaxStat() const {
  return agilityBonus > defenseBonus && agilityBonus >= strenghtBonus && agilityBonus >= staminaBonus;
}
bool EquipmentItem::isStrenghtMaxStat() const {
  return strenghtBonus > defenseBonus && strenghtBonus > agilityBonus && strenghtBonus >= staminaBonus;
}
bool EquipmentItem::isStaminaMaxStat() const {
  return staminaBonus > defenseBonus && staminaBonus > agilityBonus && staminaBonus > strenghtBonus;
}

// An empty requiredClass admits every class, but an empty requiredCategory admits no item at all.
bool EquipmentItem::CanEquip(Player& player, int inventoryIndex, int equipmentIndex) const {
  if (equipmentIndex < 0 || equipmentIndex >= static_cast<int>(player.equipmentInfo.size())) return false;
  const EquipmentInfo& slot = player.equipmentInfo[static_cast<std::size_t>(equipmentIndex)];
  if (!slot.requiredClass.empty() && player.className.get() != slot.requiredClass) return false;
  // The base's check is named on purpose: this class's own CanUse searches the slots through
  // CanEquip and would recurse without end.
  if (!UsableItem::CanUse(player, inventoryIndex)) return false;
  return !slot.requiredCategory.empty() && category == slot.requiredCategory;
}

// Returns the lowest slot that fits, whether or not something is worn there; -1 if none does.
int EquipmentItem::FindEquipableSlotFor(Player& player, int inventoryIndex) const {
  for (int slot = 0; slot < player.equipment.size(); ++slot)
    if (CanEquip(player, inventoryIndex, slot)) return slot;
  return -1;
}

bool EquipmentItem::CanUse(Player& player, int inventoryIndex) const {
  return FindEquipableSlotFor(player, inventoryIndex) != -1;
}

bool EquipmentItem::Use(Player& player, int inventoryIndex) const {
  UsableItem::Use(player, inventoryIndex);
  const int slot = FindEquipableSlotFor(player, inventoryIndex);
  if (slot == -1) return false;
  // A copy, because the swap overwrites the slot and a reference would compare the new content
  // with itself.
  const ItemSlot worn = player.equipment[slot];
  player.SwapInventoryEquip(inventoryIndex, slot);
  // Success is read from the slot: if the swap left it as it was, the item was not put on.
  return player.equipment[slot].HidesChangeTo(worn) || !(player.equipment[slot] == worn);
}

std::int32_t EquipmentItem::FieldOf(Attribute attribute) const {
  switch (attribute) {
    case Attribute::Defense: return defenseBonus;
    case Attribute::Agility: return agilityBonus;
    case Attribute::Strenght: return strenghtBonus;
    case Attribute::Stamina: return staminaBonus;
  }
  return 0;
}

EquipmentItem::Attribute EquipmentItem::MaxStat() const {
  if (isDefenseMaxStat()) return Attribute::Defense;
  if (isAgilityMaxStat()) return Attribute::Agility;
  if (isStrenghtMaxStat()) return Attribute::Strenght;
  // Needs no test, since exactly one of the four is true.
  return Attribute::Stamina;
}

// With defense 10, stamina 4 and nothing else, the total is 14 and a fifth of it, 2.8, truncates
// to 2. At rarety 3 and mode 0, Defense shows 10 + 3 * 2 = 16 and Stamina 4. In any other mode
// Defense shows the 4 and Strenght the 16.
std::int32_t EquipmentItem::ShownBonus(Attribute shown, std::uint8_t rarety, std::uint8_t mode) const {
  const std::int64_t total = std::int64_t{defenseBonus} + agilityBonus + strenghtBonus + staminaBonus;
  // Without this, the minimum step of 1 below would give an item without bonuses a value for its
  // rarety.
  if (total == 0) return 0;
  Attribute source = shown;
  // The fields rotate by one place, each used once, so the mode moves the bonuses around without
  // changing their sum.
  if (mode != 0) {
    switch (shown) {
      case Attribute::Defense: source = Attribute::Stamina; break;
      case Attribute::Stamina: source = Attribute::Agility; break;
      case Attribute::Agility: source = Attribute::Strenght; break;
      case Attribute::Strenght: source = Attribute::Defense; break;
    }
  }
  std::int64_t value = FieldOf(source);
  // Rarety raises only the highest field, and it follows that field to wherever the mode shows it.
  // A step is at least 1: a total of 3 gives 0.6, raised to 1.
  if (source == MaxStat()) {
    const float fifth = static_cast<float>(total) * 0.2f;
    value += std::int64_t{rarety} * WholeNumber::Truncate<std::int32_t>(std::max(1.0f, fifth));
  }
  return WholeNumber::Clamp<std::int32_t>(value);
}

std::int32_t EquipmentItem::GetDefenseBonus(std::uint8_t rarety, std::uint8_t mode) const {
  return ShownBonus(Attribute::Defense, rarety, mode);
}
std::int32_t EquipmentItem::GetStrenghtBonus(std::uint8_t rarety, std::uint8_t mode) const {
  return ShownBonus(Attribute::Strenght, rarety, mode);
}
std::int32_t EquipmentItem::GetAgilityBonus(std::uint8_t rarety, std::uint8_t mode) const {
  return ShownBonus(Attribute::Agility, rarety, mode);
}
std::int32_t EquipmentItem::GetStaminaBonus(std::uint8_t rarety, std::uint8_t mode) const {
  return ShownBonus(Attribute::Stamina, rarety, mode);
}

std::string EquipmentItem::GetDiamondDestroyName() const {
  // Each limit belongs to the next band: level 19 gives Blue, level 20 Brown.
  if (minLevel < 20) return "Blue Diamond";
  if (minLevel < 40) return "Brown Diamond";
  if (minLevel < 60) return "Green Diamond";
  if (minLevel < 80) return "Orange Diamond";
  if (minLevel < 100) return "Pink Diamond";
  if (minLevel < 120) return "Black Diamond";
  return "Gold Diamond";
}

bool EquipmentItem::isVisualCategory() const {
  constexpr std::array<std::string_view, 4> cosmetic{"Visual", "Fantasy", "Wings", "Cloak"};
  // A word anywhere in the category is enough, so "WingsLarge" matches; upper and lower case
  // count.
  return std::any_of(cosmetic.begin(), cosmetic.end(),
                     [this](std::string_view word) { return category.find(word) != std::string::npos; });
}

std::string EquipmentItem::ToolTip() const {
  // The base fills in its text first, then this class's placeholders are replaced. The numbers are
  // the item's plain fields, without rarety or mode.
  std::string tip = UsableItem::ToolTip();
  Placeholders::Replace(tip, "{CATEGORY}", category);
  Placeholders::Replace(tip, "{DAMAGEBONUS}", TextFormat::Integer(damageBonus));
  Placeholders::Replace(tip, "{DEFENSEBONUS}", TextFormat::Integer(defenseBonus));
  Placeholders::Replace(tip, "{HEALTHBONUS}", TextFormat::Integer(healthBonus));
  Placeholders::Replace(tip, "{MANABONUS}", TextFormat::Integer(manaBonus));
  Placeholders::Replace(tip, "{BLOCKCHANCEBONUS}", Placeholders::Percent(blockChanceBonus));
  Placeholders::Replace(tip, "{CRITICALCHANCEBONUS}", Placeholders::Percent(criticalChanceBonus));
  return tip;
}

// A new field of this class reaches no visitor until it is listed here.
void EquipmentItem::Fields(engine::FieldVisitor& visitor) {
  UsableItem::Fields(visitor);
  visitor.Field("hideHair", hideHair);
  visitor.Field("category", category);
  visitor.Field("healthBonus", healthBonus);
  visitor.Field("damageBonus", damageBonus);
  visitor.Field("manaBonus", manaBonus);
  visitor.Field("defenseBonus", defenseBonus);
  visitor.Field("agilityBonus", agilityBonus);
  visitor.Field("strenghtBonus", strenghtBonus);
  visitor.Field("staminaBonus", staminaBonus);
  visitor.Field("blockChanceBonus", blockChanceBonus);
  visitor.Field("criticalChanceBonus", criticalChanceBonus);
  visitor.Field("sprites", sprites);
}

}  // namespace kv
