#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/items/Item.h"
#include "core/items/ItemSlot.h"
#include "core/items/UsableItem.h"
#include "player/Player.h"
#include "tests/player/PlayerWorld.h"

namespace kv::test {

// A usable kind that counts the clients' used-item steps; its use starts the
// cooldown and, when it `works`, uses up one.
class CountingItem : public UsableItem {
 public:
  bool works = true;
  mutable int usedOnClients = 0;

  bool Use(Player& player, int inventoryIndex) const override;
  void OnUsed(Player&) const override { ++usedOnClients; }
  void Fields(engine::FieldVisitor& visitor) override;
};

// The items of the inventory tests, beside the player tests' own:
//  - "Red Potion" (PotionItem, stacks of 10, heals 50, cooldown 2 s in "Potion"),
//    "Blue Potion" (PotionItem, 10 mana, the same category);
//  - "Pebble" (stacks of 5, destroyable), "Relic" (stacks of 5, not destroyable),
//    "Unbind item" (stacks of 10);
//  - "Axe A" and "Axe B" (weapons of category "Weapon"; B has the greater sort
//    hash), "Iron Helm" (category "Head", from level 5), "Arrow" (ammunition of
//    category "Ammo", stacks of 100);
//  - "Warp Scroll" (a WarpItem to (7, 3), cooldown 1 s);
//  - "Pony" (a MountItem whose companion has 80 health);
//  - "Big Potion" (heals 101), "Mana Draught" (5 mana), "Reset Stone"
//    (ResetAttributePoint), "Cleave Book" (Cleave to rank 3), "Gold Pouch" (25
//    bronze), "Mystery Box" (always a Pebble), "Wave" (teaches emoji 3);
//  - "Crate Kit" (builds "Templates/Crate", an erasable object of two
//    colliders) and "Eraser";
//  - "Goblin Call" (three goblins, then none), "Forget Scroll"
//    (ResetSpellsPoints), "Horn" (Haste for everyone online, with a message,
//    never used up), "Drum" (Haste for the guild's members online, with a
//    message), "Red Dye" (dyes the weapon red), "Bank Key" (six bank
//    slots more), "Flag Kit" (summons a guild flag), "Wolf Pup" (a PetItem);
//  - CountingItems "Charm" (stacks of 10, cooldown 3 s, from level 5) and
//    "Dud" (does nothing, at most level 3).
void WriteItemRulesData(const TempResources& files);

// A client and the server; Alice is client 0's player, with six empty inventory
// slots, the equipment slots Head, Weapon and Ammo, and four empty bank slots.
class InventoryFixture : public ::testing::Test {
 protected:
  void SetUp() override;

  static Item Of(const char* name);
  Player& Own() { return *worlds.Copy<Player>(0, *alice); }
  // Writes the inventory (name and amount per slot; "" for an empty one).
  void Fill(const std::vector<std::pair<std::string, int>>& slots);
  std::vector<int> Amounts() const;
  std::vector<std::string> Names() const;
  // Every unit the player holds of the item: inventory, trash, equipment and bank.
  std::int64_t Units(const char* name) const;
  // Puts Alice in "STUNNED" (alive) or "DEAD" through the stand-in's state machine.
  void Enter(const char* state);

  PlayerWorlds worlds{1, WriteItemRulesData};
  Player* alice = nullptr;
};

}  // namespace kv::test
