/*
 * Answers the player commands and updates that the game hands to its server. Short commands pass
 * straight to the player's own methods or to PlayerStateMachine, while the others test their
 * conditions first and return before the first change when one fails. Commands that belong to a
 * window share AtNpc, which ties them to the player's present target. Nothing is kept here between
 * calls: all state lives in the player and its world.
 */
#include "server/StandInServer.h"

#include <memory>

#include "connection/NetworkManagerMMO.h"
#include "core/items/EquipmentItem.h"
#include "core/items/ExtendBankItem.h"
#include "core/skills/BuffSkill.h"
#include "core/support/Utils.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "net/NetworkTime.h"
#include "physics/Collider2D.h"
#include "player/Player.h"
#include "server/PlayerStateMachine.h"
#include "server/StandInBank.h"
#include "server/items/StandInItemUses.h"
#include "world/Npc.h"

namespace kv {
namespace {

constexpr std::uint8_t kDaylight = 235;
// The stand-in's day never turns to night.
constexpr double kDayLength = 24 * 3600;

// The player stands at the non-player character it has as target, as the
// client's windows demand before they send.
bool AtNpc(const Player& player) {
  // Without a target the cast below yields null too, so the answer is false. The distance runs
  // between the colliders when both sides have one, otherwise between the two positions in x and y
  // with z left out; a distance equal to the range still counts.
  const Entity* target = player.target();
  if (!dynamic_cast<const Npc*>(target)) return false;
  float distance;
  if (player.collider && target->collider) {
    distance = Utils::ClosestDistance(*player.collider, *target->collider);
  } else {
    const engine::Vector3 a = player.transform().position();
    const engine::Vector3 b = target->transform().position();
    distance = engine::Vector2::Distance({a.x, a.y}, {b.x, b.y});
  }
  return distance <= player.interactionRange;
}

// The first equipment slot that holds the category, or -1.
int EquipmentSlotOf(const Player& player, std::string_view category) {
  // The equipment list can be shorter than the list that describes it: with 8 descriptions and 6
  // slots, a match at index 7 is passed over, so the index returned can be used on the equipment.
  for (std::size_t i = 0; i < player.equipmentInfo.size(); ++i)
    if (player.equipmentInfo[i].requiredCategory == category && static_cast<int>(i) < player.equipment.size())
      return static_cast<int>(i);
  return -1;
}

const EquipmentItem* Look(const std::vector<const EquipmentItem*>& looks, std::int32_t index) {
  return index < static_cast<std::int32_t>(looks.size()) ? looks[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

StandInServer& StandInServer::InstallIn(engine::World& world) {
  auto server = std::make_unique<StandInServer>();
  // Taken before the move below, which leaves the pointer null; the object itself stays at the
  // same address.
  StandInServer& installed = *server;
  GameServer::Install(world, std::move(server));
  return installed;
}

EntityState StandInServer::UpdateServer(Player& player) { return PlayerStateMachine::UpdateServer(player); }

// The player's own rules check the state, the index, the level and the points.
void StandInServer::CmdUpgradeSkill(Player& player, std::int32_t skillIndex) { player.UpgradeSkill(skillIndex); }

void StandInServer::CmdLearnSkill(Player& player, std::int32_t skillIndex) { player.LeanSkill(skillIndex); }

void StandInServer::CmdSwitchSkillTraining(Player& player, std::int8_t indexSkill) {
  if (player.health() == 0) return;
  player.skillExperienceIndex(indexSkill);
}

void StandInServer::CmdOpenPvp(Player& player, bool isOn) {
  // A request for the mode the player is already in ends here, so StartPvp does not run a second
  // time. The combat timer holds up only the way out, not the way in.
  if (player.health() == 0 || !AtNpc(player) || isOn == player.IsPvpOn()) return;
  if (isOn) {
    player.StartPvp();
  } else if (player.InCombatTimer()) {
    // Leaving PvP mode is no way out of a fight.
    Player::targetSoftPopup.Send(player, 214, 68, 43, "Still in combat");
  } else {
    player.RemoveBuff(player.pvpBuff->name());
  }
}

void StandInServer::CmdPlayerInit(Player& player) {
  // One reading serves both times in the message, so they lie exactly one day apart: at 100
  // seconds it sends 86500 and 100.
  const double now = player.world().Get<engine::NetworkTime>().time();
  Player::targetSetAmbiantLight.Send(player, kDaylight, true);
  Player::targetSetNightMode.Send(player, false, now + kDayLength, now);
}

void StandInServer::CmdSkipTutorial(Player& player) {
  // The tutorial leads to the second level, once.
  if (player.health() == 0 || player.level > 1) return;
  player.experience(player.experienceMax());
}

void StandInServer::CmdUpdateHairDress(Player& player, std::int32_t bodyIndex, std::int32_t beardIndex,
                                       std::int32_t hairIndex) {
  // The looks the character creation offers, by index.
  const auto* looks = dynamic_cast<const NetworkManagerMMO*>(engine::NetworkManager::singleton(player.world()));
  // When the network manager is of another type there are no lists, all three looks stay null and
  // the request is refused below.
  const EquipmentItem* body = looks ? Look(looks->playerBody, bodyIndex) : nullptr;
  const EquipmentItem* beard = looks ? Look(looks->playerBeard, beardIndex) : nullptr;
  const EquipmentItem* hair = looks ? Look(looks->playerHair, hairIndex) : nullptr;
  if (!body || !beard || !hair) {
    engine::Log::Warning("CmdUpdateHairDress refused: no look {}, {}, {}", bodyIndex, beardIndex, hairIndex);
    return;
  }
  // Looked up before the other checks but spent only after them, so a refusal costs no ticket.
  const int ticket = player.GetInventoryIndexByName("HaircutTicket");
  if (player.health() == 0 || !AtNpc(player) || ticket == -1) return;
  player.InventoryRemove(player.inventory[ticket].item, 1);
  // A category for which the player has no slot is skipped, and the others are still set.
  for (const auto& [category, look] : {std::pair{"Body", body}, std::pair{"Beard", beard}, std::pair{"Hair", hair}})
    if (const int slot = EquipmentSlotOf(player, category); slot != -1) player.equipment.Set(slot, {Item(*look), 1});
}

bool StandInServer::UseItem(Player& player, const UsableItem& item, std::int32_t inventoryIndex) {
  if (const auto* extension = dynamic_cast<const ExtendBankItem*>(&item)) {
    if (!StandInBank::Extend(player, *extension, inventoryIndex)) return false;
    // The qualified name calls the base class version directly, past any override in the item's
    // own class. It runs only after the bank has grown, so a refused extension does not reach it.
    item.UsableItem::Use(player, inventoryIndex);
    return true;
  }
  return StandInItemUses::Use(player, item, inventoryIndex);
}

}  // namespace kv
