/*
 * Raises a known skill by exactly one level when the item's rank is the next one. Each refusal has
 * its own message and leaves the item in the slot; the item is taken only after the new level has
 * been confirmed.
 */
#include "inventory/items/UpgradeSkillItem.h"

#include <string>

#include "core/skills/ScriptableSkill.h"
#include "inventory/operations/ItemPopup.h"
#include "inventory/operations/ItemSlotMoves.h"
#include "player/Player.h"

namespace kv {

bool UpgradeSkillItem::Use(Player& player, int inventoryIndex) const {
  UsableItem::Use(player, inventoryIndex);
  // An item without a skill and a skill the player doesn't have both give -1 and the same message.
  const int index = skill ? player.GetSkillIndexByName(skill->name()) : -1;
  if (index == -1) {
    ItemPopup::Refusal(player, "Error");
    return false;
  }
  // Only for the messages; the lookup uses the real name.
  const std::string shown = skill->name() == "Normal Attack (Warrior)" ? "Sword" : skill->name();
  // At level 2 next is 3: rank 3 goes on, rank 4 is too high and rank 2 is already known. The
  // 64-bit sum can't overflow.
  const std::int64_t next = std::int64_t{player.skills[index].level} + 1;
  if (rank > next) {
    ItemPopup::Refusal(player, shown + " rank to low");
    return false;
  }
  if (rank < next) {
    ItemPopup::Refusal(player, shown + " rank already know");
    return false;
  }
  if (!player.CanUpgradeSkill(player.skills[index])) {
    ItemPopup::Refusal(player, "Can't use this");
    return false;
  }
  player.UpgradeSkill(index);
  // Used up only for a level gained.
  if (player.skills[index].level != next) return false;
  ItemPopup::Success(player, name() + " learn");
  ItemSlotMoves::TakeOne(player.inventory, inventoryIndex);
  return true;
}

void UpgradeSkillItem::Fields(engine::FieldVisitor& visitor) {
  UsableItem::Fields(visitor);
  visitor.Field("skill", skill);
  visitor.Field("rank", rank);
}

}  // namespace kv
