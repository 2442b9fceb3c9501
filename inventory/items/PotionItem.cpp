/*
 * Applies a potion's effects to the player and the active pet, then takes one from the slot. The
 * refusals come before UsableItem::Use, so a refused potion neither starts a cooldown nor is used
 * up.
 */
#include "inventory/items/PotionItem.h"

#include "core/definitions/Placeholders.h"
#include "core/entity/DamageType.h"
#include "core/support/TextFormat.h"
#include "core/tables/WholeNumber.h"
#include "inventory/operations/ItemPopup.h"
#include "inventory/operations/ItemSlotMoves.h"
#include "player/Player.h"
#include "world/Pet.h"

namespace kv {
namespace {

// Adds in 64 bits and clamps afterwards, so 2147483600 + 100 ends at 2147483647 instead of
// overflowing.
std::int32_t Plus(std::int32_t value, std::int32_t more) {
  return WholeNumber::Clamp<std::int32_t>(std::int64_t{value} + more);
}

}  // namespace

bool PotionItem::Use(Player& player, int inventoryIndex) const {
  // A potion without healing passes at full health, so mana or experience can still be had; one
  // that also heals is refused without a message.
  if (player.health() == player.healthMax() && usageHealth >= 1) return false;
  if (player.inPvpArea() && !player.inOpenPvpZone) {
    ItemPopup::Refusal(player, "You can't use potion in pvp");
    return false;
  }
  UsableItem::Use(player, inventoryIndex);
  // Whole-number division: 75 heals 37, and 1 heals 0.
  const std::int32_t heal = player.InPvPTimer() ? usageHealth / 2 : usageHealth;
  player.health(Plus(player.health(), heal));
  player.mana(Plus(player.mana(), usageMana));
  player.experience(player.experience() + usageExperience);
  if (Pet* pet = player.activePet()) pet->health(Plus(pet->health(), usagePetHealth));
  // Sends the amount after halving, even when that is 0, and not how much health was really
  // missing.
  if (usageHealth > 0) Entity::rpcOnDamageReceived.Send(player, heal, DamageType::Heal);
  ItemSlotMoves::TakeOne(player.inventory, inventoryIndex);
  return true;
}

// Shows the configured values; the halving during the PvP timer is not reflected.
std::string PotionItem::ToolTip() const {
  std::string tip = UsableItem::ToolTip();
  Placeholders::Replace(tip, "{USAGEHEALTH}", TextFormat::Integer(usageHealth));
  Placeholders::Replace(tip, "{USAGEMANA}", TextFormat::Integer(usageMana));
  Placeholders::Replace(tip, "{USAGEEXPERIENCE}", TextFormat::Integer(usageExperience));
  Placeholders::Replace(tip, "{USAGEPETHEALTH}", TextFormat::Integer(usagePetHealth));
  return tip;
}

void PotionItem::Fields(engine::FieldVisitor& visitor) {
  UsableItem::Fields(visitor);
  visitor.Field("usageHealth", usageHealth);
  visitor.Field("usageMana", usageMana);
  visitor.Field("usageExperience", usageExperience);
  visitor.Field("usagePetHealth", usagePetHealth);
}

}  // namespace kv
