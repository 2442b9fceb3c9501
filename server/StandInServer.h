#pragma once

#include <cstdint>
#include <string>

#include "player/GameServer.h"

namespace engine {
class World;
}

namespace kv {

// The stand-in for the game server outside the game: the player's server state
// machine and the bodies of the commands the game leaves to that server. Each
// body checks again on the server what the client checked (state, level,
// points, items, range) and changes only the synchronised state the client
// relies on; a refused command changes nothing.
class StandInServer : public GameServer {
 public:
  // Installs a new stand-in as the world's game server and returns it.
  static StandInServer& InstallIn(engine::World& world);

  EntityState UpdateServer(Player& player) override;
  void CmdUpgradeSkill(Player& player, std::int32_t skillIndex) override;
  void CmdLearnSkill(Player& player, std::int32_t skillIndex) override;
  void CmdSwitchSkillTraining(Player& player, std::int8_t indexSkill) override;
  void CmdOpenPvp(Player& player, bool isOn) override;
  void CmdPlayerInit(Player& player) override;
  void CmdSkipTutorial(Player& player) override;
  void CmdUpdateHairDress(Player& player, std::int32_t bodyIndex, std::int32_t beardIndex,
                          std::int32_t hairIndex) override;

  // Items (StandInItems.cpp): the pick-up of a drop within reach that the player
  // may take and has room for, whole; the bank's sort; the loot of a corpse by its level.
  void CmdItemPickup(Player& player, engine::SceneObject* item) override;
  void CmdSortInventoryBank(Player& player) override;
  void FillCorpse(Monster& corpse) override;
  bool UseItem(Player& player, const UsableItem& item, std::int32_t inventoryIndex) override;
};

}  // namespace kv
