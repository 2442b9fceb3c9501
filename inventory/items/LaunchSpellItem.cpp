#include "inventory/items/LaunchSpellItem.h"

#include "core/skills/Buff.h"
#include "core/skills/BuffSkill.h"
#include "core/skills/ScriptableSkill.h"
#include "engine/scene/World.h"
#include "inventory/operations/ItemPopup.h"
#include "inventory/operations/ItemSlotMoves.h"
#include "net/NetworkTime.h"
#include "player/OnlinePlayers.h"
#include "player/Player.h"

namespace kv {
namespace {

// A level-1 buff without a giver, after the message when there is one.
void Give(Player& user, Player& receiver, const BuffSkill& definition, const std::string& messageOnUse) {
  if (!messageOnUse.empty()) ItemPopup::Information(receiver, user.name() + messageOnUse);
  receiver.AddOrRefreshBuff(Buff(nullptr, definition, 1, receiver.world().Get<engine::NetworkTime>().time()));
}

}  // namespace

bool LaunchSpellItem::Use(Player& player, int inventoryIndex) const {
  if (notMurderers && player.IsMurderer()) {
    ItemPopup::Information(player, "Murderers can't use this");
    return false;
  }
  // The state machine would finish the item's skill at once, without its cast time
  // or cooldown, in place of the cast that runs.
  if (!ApplySkillDirectly && player.CastRunning()) return false;
  UsableItem::Use(player, inventoryIndex);
  if (!ApplySkillDirectly) {
    // The server's casting takes it up like a skill the player chose.
    const int index = skill ? player.GetSkillIndexByName(skill->name()) : -1;
    if (index == -1) return false;
    player.currentSkill = index;
  } else {
    if (skill) skill->Apply(player, 1, &player);
    if (buff) Give(player, player, *buff, {});
    if (BuffOnEveryOneServer)
      for (const auto& [name, online] : player.onlinePlayers().all()) Give(player, *online, *BuffOnEveryOneServer, messageOnUse);
    if (buffOnGuild && player.InGuild())
      for (const GuildMember& member : player.guild.get().members)
        if (Player* online = player.onlinePlayers().Find(member.name)) Give(player, *online, *buffOnGuild, messageOnUse);
  }
  if (!unconsume) ItemSlotMoves::TakeOne(player.inventory, inventoryIndex);
  return true;
}

void LaunchSpellItem::Fields(engine::FieldVisitor& visitor) {
  UsableItem::Fields(visitor);
  visitor.Field("ApplySkillDirectly", ApplySkillDirectly);
  visitor.Field("skill", skill);
  visitor.Field("buff", buff);
  visitor.Field("BuffOnEveryOneServer", BuffOnEveryOneServer);
  visitor.Field("buffOnGuild", buffOnGuild);
  visitor.Field("messageOnUse", messageOnUse);
  visitor.Field("unconsume", unconsume);
  visitor.Field("notMurderers", notMurderers);
}

}  // namespace kv
