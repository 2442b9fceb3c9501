#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/entity/EntityState.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace kv {

class Monster;
class Player;
class UsableItem;

// What the game server outside the game's own rules does for players: their
// server state machine, and the bodies of the commands whose effect it alone
// decides. A world runs one once it is installed (the stand-in in server/);
// without one the player's server step is "IDLE" and those commands do nothing.
// The command bodies run after the readers' checks of their arguments; one that
// a game server does not give does nothing, as where none runs.
class GameServer {
 public:
  virtual ~GameServer() = default;

  // The player's next state.
  virtual EntityState UpdateServer(Player& player) = 0;

  virtual void CmdUpgradeSkill(Player& /*player*/, std::int32_t /*skillIndex*/) {}
  virtual void CmdLearnSkill(Player& /*player*/, std::int32_t /*skillIndex*/) {}
  virtual void CmdSwitchSkillTraining(Player& /*player*/, std::int8_t /*indexSkill*/) {}
  virtual void CmdOpenPvp(Player& /*player*/, bool /*isOn*/) {}
  virtual void CmdPlayerInit(Player& /*player*/) {}
  virtual void CmdSkipTutorial(Player& /*player*/) {}
  virtual void CmdUpdateHairDress(Player& /*player*/, std::int32_t /*bodyIndex*/, std::int32_t /*beardIndex*/,
                                  std::int32_t /*hairIndex*/) {}

  // Items: picking a drop up, the bank's sort, and the loot a corpse holds.
  virtual void CmdItemPickup(Player& /*player*/, engine::SceneObject* /*item*/) {}
  virtual void CmdSortInventoryBank(Player& /*player*/) {}
  // Called when a monster dies: gold and items for its looters.
  virtual void FillCorpse(Monster& /*corpse*/) {}
  // The use of an item of a kind whose effect the game server decides (placing an
  // object, opening a loot box, learning an emoji or a title, a grade, money, a
  // dye, a bank extension), after the item's own checks; true when the use did
  // something.
  virtual bool UseItem(Player& /*player*/, const UsableItem& /*item*/, std::int32_t /*inventoryIndex*/) {
    return false;
  }

  // The world's game server, or none.
  static GameServer* In(const engine::World& world);
  // Replaces the world's game server; none uninstalls it.
  static void Install(engine::World& world, std::unique_ptr<GameServer> server);
};

// Where a world keeps its game server, as a world service: a player finds it
// once and reads it each frame.
struct GameServerSlot {
  explicit GameServerSlot(engine::World&) {}
  std::unique_ptr<GameServer> server;
};

}  // namespace kv
