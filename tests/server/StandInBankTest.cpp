// The stand-in's bank: a new bank of empty slots, its extension by an item, its sort.
#include <gtest/gtest.h>

#include "player/Player.h"
#include "server/StandInBank.h"
#include "server/StandInServer.h"
#include "tests/core/entity/EntityWorld.h"
#include "tests/inventory/ItemWorlds.h"

namespace kv {
namespace {

// The hero lives in a server-only world, and its bank is sized once in SetUp, so both tests start
// from the ten empty slots asserted below.
class StandInBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StandInServer::InstallIn(world.world);
    StandInBank::Size(hero);
  }

  test::ServerOnlyWorld world{test::WriteItemWorldData};
  Player& hero = world.Make<Player>();
};

TEST_F(StandInBankTest, AnExtensionAddsItsEmptySlotsUpToTheMaximumAndUsesUpOneItem) {
  ASSERT_EQ(hero.inventoryBank().size(), 10);
  ASSERT_EQ(hero.inventoryPet().size(), hero.inventoryPetSize);
  hero.inventory.Add({test::ItemNamed("Bank Deed"), 2});
  hero.inventory.Add({test::ItemNamed("Empty Deed"), 1});
  hero.CmdUseInventoryItem(0);
  EXPECT_EQ(hero.inventoryBank().size(), 20);
  EXPECT_EQ(hero.inventoryBankSize(), 20);
  EXPECT_EQ(hero.inventory[0].amount, 1);

  hero.CmdUseInventoryItem(1);
  // The refused deed stays in its slot, and the bank keeps the 20 slots that the first deed left,
  // 10 + 10.
  EXPECT_EQ(hero.inventory[1].amount, 1) << "a negative extension adds and uses up nothing";
  while (hero.inventoryBank().size() < 295) hero.inventoryBank().Add({});
  // The bank now holds 295 slots, and the deed's 10 more would make 305. The extension is refused
  // whole instead of being cut to fit, and inventoryBankSize still reads 20 because the loop added
  // its slots to the list directly.
  hero.CmdUseInventoryItem(0);
  EXPECT_EQ(hero.inventory[0].amount, 1) << "past the maximum";
  EXPECT_EQ(hero.inventoryBank().size(), 295);
  EXPECT_EQ(hero.inventoryBankSize(), 20);
}

// The stacks of 2 and 3 herbs in slots 2 and 4 merge into one stack of 5 at the front, leaving
// slot 1 empty.
TEST_F(StandInBankTest, TheBankSortIsTheStandInsToDo) {
  hero.inventoryBank().Set(2, {test::ItemNamed("Herb"), 2});
  hero.inventoryBank().Set(4, {test::ItemNamed("Herb"), 3});
  hero.CmdSortInventoryBank();
  EXPECT_EQ(test::Describe(hero.inventoryBank()[0]), "5 Herb");
  EXPECT_EQ(hero.inventoryBank()[1].amount, 0);
}

}  // namespace
}  // namespace kv
