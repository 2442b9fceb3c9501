// The stand-in's bank size: a new bank of empty slots, and its extension.
#include <gtest/gtest.h>

#include "core/items/ExtendBankItem.h"
#include "core/items/ScriptableItem.h"
#include "core/support/Extensions.h"
#include "player/Player.h"
#include "server/StandInBank.h"
#include "server/StandInServer.h"
#include "tests/core/entity/EntityWorld.h"
#include "tests/inventory/ItemWorlds.h"

namespace kv {
namespace {

const ExtendBankItem& Deed(const char* name) {
  return dynamic_cast<const ExtendBankItem&>(ScriptableItem::Get(Extensions::GetStableHashCode(name)));
}

TEST(StandInBankTest, AnExtensionAddsItsEmptySlotsUpToTheMaximumAndUsesUpOneDeed) {
  test::ServerOnlyWorld world{test::WriteItemWorldData};
  Player& hero = world.Make<Player>();
  hero.inventory.Add({test::ItemNamed("Bank Deed"), 2});
  hero.inventory.Add({});
  StandInBank::Size(hero);
  ASSERT_EQ(hero.inventoryBank().size(), 10);
  ASSERT_EQ(hero.inventoryPet().size(), hero.inventoryPetSize);

  EXPECT_TRUE(StandInBank::Extend(hero, Deed("Bank Deed"), 0));
  EXPECT_EQ(hero.inventoryBank().size(), 20);
  EXPECT_EQ(hero.inventoryBankSize(), 20);
  EXPECT_EQ(hero.inventory[0].amount, 1);

  EXPECT_FALSE(StandInBank::Extend(hero, Deed("Empty Deed"), 0));
  EXPECT_FALSE(StandInBank::Extend(hero, Deed("Bank Deed"), 1)) << "an empty slot";
  EXPECT_FALSE(StandInBank::Extend(hero, Deed("Bank Deed"), -1));
  while (hero.inventoryBank().size() < StandInBank::kMaxSize - 5) hero.inventoryBank().Add({});
  EXPECT_FALSE(StandInBank::Extend(hero, Deed("Bank Deed"), 0)) << "past the maximum";
  EXPECT_EQ(hero.inventory[0].amount, 1);
  EXPECT_EQ(hero.inventoryBankSize(), 20);
}

TEST(StandInBankTest, TheBankSortIsTheStandInsToDo) {
  test::ServerOnlyWorld world{test::WriteItemWorldData};
  StandInServer::InstallIn(world.world);
  Player& hero = world.Make<Player>();
  StandInBank::Size(hero);
  hero.inventoryBank().Set(2, {test::ItemNamed("Herb"), 2});
  hero.inventoryBank().Set(4, {test::ItemNamed("Herb"), 3});
  hero.CmdSortInventoryBank();
  EXPECT_EQ(test::Describe(hero.inventoryBank()[0]), "5 Herb");
  EXPECT_EQ(hero.inventoryBank()[1].amount, 0);
}

}  // namespace
}  // namespace kv
