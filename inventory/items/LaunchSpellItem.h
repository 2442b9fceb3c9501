#pragma once

#include <string>

#include "core/items/UsableItem.h"

namespace kv {

class BuffSkill;
class ScriptableSkill;

// Casts or applies a skill and gives buffs: to the user, to every player of the
// server, or to the online members of the user's guild.
class LaunchSpellItem : public UsableItem {
 public:
  // Applied at once at level 1 on the user; otherwise the user casts its own skill of that name.
  bool ApplySkillDirectly = true;
  const ScriptableSkill* skill = nullptr;
  const BuffSkill* buff = nullptr;
  const BuffSkill* BuffOnEveryOneServer = nullptr;
  const BuffSkill* buffOnGuild = nullptr;
  // Told every player buffed through the server or the guild, after the user's name.
  std::string messageOnUse;
  // Never used up.
  bool unconsume = false;
  // Refused to murderers ("Murderers can't use this").
  bool notMurderers = false;

  bool Use(Player& player, int inventoryIndex) const override;
  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
