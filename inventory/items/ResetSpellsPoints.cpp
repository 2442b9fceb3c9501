#include "inventory/items/ResetSpellsPoints.h"

#include <algorithm>
#include <vector>

#include "core/skills/ScriptableSkill.h"
#include "inventory/operations/ItemSlotMoves.h"
#include "player/Player.h"

namespace kv {
namespace {

const std::vector<const ScriptableSkill*>* ClassSkills(const Player& player) {
  if (player.isWarrior()) return &player.skillTemplatesWarrior;
  if (player.isRogue()) return &player.skillTemplatesRogue;
  if (player.isMage()) return &player.skillTemplatesMage;
  return nullptr;
}

}  // namespace

bool ResetSpellsPoints::Use(Player& player, int inventoryIndex) const {
  UsableItem::Use(player, inventoryIndex);
  if (const std::vector<const ScriptableSkill*>* templates = ClassSkills(player)) {
    for (const ScriptableSkill* definition : *templates) {
      if (!definition) continue;
      const int index = player.GetSkillIndexByName(definition->name());
      if (index == -1) continue;
      // The cast and cooldown times stay. A skill known from creation keeps its
      // first level: the points spent above it come back with the others.
      Skill skill = player.skills[index];
      skill.level = definition->learnDefault ? std::min<std::int32_t>(skill.level, 1) : 0;
      player.skills.Set(index, skill);
    }
  }
  player.talentPoint(player.level - 1);
  ItemSlotMoves::TakeOne(player.inventory, inventoryIndex);
  return true;
}

}  // namespace kv
