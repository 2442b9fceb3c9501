#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/items/Item.h"
#include "player/Player.h"
#include "tests/player/PlayerWorld.h"

namespace kv::test {

// The player test worlds with a dressed player, "Templates/Doll": paper-doll
// layers "Hair", "Head", "Chest", "Weapon" and "Shield" for equipment slots 0
// to 4 (categories "Hair", "Head", "Chest", "WeaponSword", "Shield") and a slot
// 5 without a layer; its name and guild labels, typing and away indicators, one
// particle effect "Sparkle", an own light "Light" and its sounds. Items:
// "Long Hair" (Hair), "Helmet" (Head, hides the hair), "Hat" (Head), "Crown"
// (HeadVisual, hides the hair), "Circlet" (HeadVisual), "Plate" (Chest),
// "Robe" (ChestVisual), "Glow Blade" (WeaponSword, particle 0 in red) and
// "Broken Blade" (WeaponSword, particle 7, which the doll lacks).
// With the player rules' data (PlayerData.h).
class DollWorlds : public PlayerWorlds {
 public:
  static constexpr int kSlots = 6;
  explicit DollWorlds(int clientCount = 2);

  // A doll named `name` spawned as client i's player, its slots empty.
  Player& AddDoll(int i, const std::string& name);
  // The commands client i sends from now on, by hash, with their int arguments.
  struct Sent {
    std::int32_t hash;
    std::vector<std::int32_t> arguments;
  };
  std::vector<Sent>& RecordCommands();

 private:
  std::vector<Sent> sent_;
};

Item ItemNamed(const char* name);
// The sprite names a layer shows ("" for none).
std::vector<std::string> LayerSprites(const Player& player, int slot);

}  // namespace kv::test
