// The pet bag: names, colours, release, compaction and room.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "inventory/petbag/PetColor.h"
#include "player/Player.h"
#include "server/StandInServer.h"
#include "tests/inventory/ItemWorlds.h"

namespace kv {
namespace {

using test::Describe;
using test::ItemNamed;

// Drives the pet bag in two ways: commands sent from the owner's client copy, which need steps to
// reach the server and to bring pop-ups back, and command bodies called directly on the server's
// hero. The helper here makes a pet slot with a chosen name and colour, which the tests put
// straight into the server's bag. A refusal is proved by an unchanged snapshot of the holdings,
// together with the pop-ups that client received. Anything set on the server's hero has to be
// stepped before the client's copy can be expected to show it.
ItemSlot Pet(const std::string& name = {}, float color = 0) {
  ItemSlot slot(ItemNamed("Wolf Pup"), 1);
  slot.item.summonedName = name;
  slot.item.summonedCP = color;
  return slot;
}

class PetBagTest : public ::testing::Test {
 protected:
  // The hero as client 0 sees it. Commands are sent from this copy, while the tests set up and
  // check the server's one.
  Player& Own() { return *worlds.Copy<Player>(0, hero); }
  void Give(int slot, const char* item, int amount) { hero.inventory.Set(slot, {ItemNamed(item), amount}); }

  test::ItemWorlds worlds{1};
  Player& hero = worlds.Hero(0, "Alice");
};

TEST_F(PetBagTest, ANameIsValidTextOfOneToSixteenUnitsAndFreeOrItIsRefusedWithItsReason) {
  struct Case {
    const char* what;
    std::string name;
    std::string petName;  // the pet's name before
    int renames;          // "Pet rename" units held
    std::string popup;    // empty when accepted
    int renamesAfter;
  };
  // Length is counted in UTF-16 units, not bytes or characters: 15 letters and a two-byte accented
  // letter are 17 bytes but 16 units and pass, while 15 letters and a character that needs a
  // surrogate pair are 16 characters but 17 units and fail.
  const std::vector<Case> cases = {
      {"empty", "", "", 0, "invalid name", 0},
      {"17 characters", std::string(17, 'a'), "", 0, "invalid name", 0},
      {"16 code units", std::string(15, 'a') + "\xC3\xA9", "", 0, "", 0},
      {"17 code units, a pair among them", std::string(15, 'a') + "\xF0\x9F\x98\x80", "", 0, "invalid name", 0},
      {"broken UTF-8", "Re\xC3", "", 0, "invalid name", 0},
      {"a control character", "Re\tx", "", 0, "invalid name", 0},
      {"rich-text markup", "<b>Rex</b>", "", 0, "invalid name", 0},
      {"the name it has", "Rex", "Rex", 2, "Rex is already taken", 2},
      {"a first name needs no token", "Rex", "", 0, "", 0},
      {"a first name uses one when held", "Rex", "", 2, "", 1},
      {"a new name needs a token", "Max", "Rex", 0, "You need a Pet rename", 0},
      {"a new name uses one", "Max", "Rex", 1, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hero.inventoryPet().Set(0, Pet(c.petName));
    hero.inventory.Set(0, c.renames ? ItemSlot(ItemNamed("Pet rename"), c.renames) : ItemSlot());
    // The pop-ups pile up over the cases, so each case compares with the count it started from.
    const std::size_t popups = worlds.Popups(0).size();
    worlds.Step(2);
    Player::cmdRenamePet.Send(Own(), 0, c.name);
    worlds.Step(3);
    // An empty pop-up text marks an accepted name; a refused one must leave the old name in place.
    EXPECT_EQ(hero.inventoryPet()[0].item.summonedName, c.popup.empty() ? c.name : c.petName);
    EXPECT_EQ(hero.inventory[0].amount, c.renamesAfter);
    const std::vector<std::string>& said = worlds.Popups(0);
    EXPECT_EQ(said.size(), popups + (c.popup.empty() ? 0 : 1));
    // The count check above does not stop the test, so this guard keeps an older pop-up, or an
    // empty list, from being read as this case's answer.
    if (!c.popup.empty() && said.size() > popups) {
      EXPECT_EQ(said.back(), c.popup);
    }
  }
}

TEST_F(PetBagTest, RenamingOrRecolouringAnEmptySlotOrOutOfItsStatesUsesUpNothing) {
  Give(0, "Pet rename", 3);
  Give(1, "Pet brush", 3);
  // Slot 1 holds a real pet and slot 0 stays empty, so the first half is refused for the slot and
  // the second for the state.
  hero.inventoryPet().Set(1, Pet("Rex", 4));
  const test::Holdings before = test::HoldingsOf(hero);
  Player::cmdRenamePet.Send(Own(), 0, std::string("Max"));
  Player::cmdSwitchPetColor.Send(Own(), 0);
  worlds.Step(3);
  EXPECT_EQ(test::HoldingsOf(hero), before) << "slot 0 is empty";
  // Without a game server the frame puts the player back to idle: the bodies are called directly.
  hero._state = "DEAD";
  hero.CmdRenamePet(1, "Max");
  hero.CmdSwitchPetColor(1);
  // Gives a pop-up time to arrive, or the check for none would pass too early.
  worlds.Step(3);
  EXPECT_EQ(test::HoldingsOf(hero), before) << "the dead rename and recolour nothing";
  EXPECT_TRUE(worlds.Popups(0).empty());
}

TEST_F(PetBagTest, BadIndicesChangeNothingAndSayNothing) {
  Give(0, "Pet rename", 3);
  Give(1, "Pet brush", 3);
  hero.inventoryPet().Set(0, {ItemNamed("Kitten"), 1});
  // With tokens, brushes and a named pet at hand, a bad index that was let through to a slot would
  // leave a trace.
  hero.inventoryPet().Set(1, Pet("Rex", 4));
  const test::Holdings before = test::HoldingsOf(hero);
  // The bag has six slots, 0 to 5, so 6 is the first index past the end.
  for (const int index : {-1, 6, 1 << 30, std::numeric_limits<int>::min()}) {
    SCOPED_TRACE(index);
    Player::cmdUseInventoryPetItem.Send(Own(), index);
    Player::cmdRemoveFromInventoryPet.Send(Own(), index);
    Player::cmdRenamePet.Send(Own(), index, std::string("Max"));
    Player::cmdSwitchPetColor.Send(Own(), index);
  }
  // The summon itself is the companions' (it does nothing yet): nothing changes.
  Player::cmdUseInventoryPetItem.Send(Own(), 0);
  worlds.Step(3);
  EXPECT_EQ(test::HoldingsOf(hero), before);
  EXPECT_TRUE(worlds.Popups(0).empty());
}

TEST_F(PetBagTest, OnlyAPetIsUsedFromThePetBag) {
  StandInServer::InstallIn(worlds.serverWorld);
  // The Herb lies at the same index in the inventory as the deed in the pet bag. A use that
  // checked one list and spent from the other would show as a lost Herb or a longer bank.
  Give(2, "Herb", 5);
  hero.inventoryPet().Set(2, {ItemNamed("Bank Deed"), 1});
  worlds.Step(2);
  const test::Holdings before = test::HoldingsOf(hero);
  Player::cmdUseInventoryPetItem.Send(Own(), 2);
  worlds.Step(3);
  EXPECT_EQ(test::HoldingsOf(hero), before) << "no bank slots for a herb of inventory slot 2";
}

TEST_F(PetBagTest, RecolouringMovesTheColourOnByTwoToFiveRoundTheTenAndUsesABrush) {
  // 8.5 + 3 is 11.5, which wraps past ten to 1.5.
  EXPECT_FLOAT_EQ(PetColor::Next(8.5f, 3.0f), 1.5f);
  hero.inventoryPet().Set(0, Pet("Rex", 8.5f));
  Player::cmdSwitchPetColor.Send(Own(), 0);
  worlds.Step(3);
  ASSERT_EQ(worlds.Popups(0), std::vector<std::string>{"You need Pet Brush"});
  EXPECT_FLOAT_EQ(hero.inventoryPet()[0].item.summonedCP, 8.5f);
  Give(0, "Pet brush", 2);
  worlds.Step(2);
  Player::cmdSwitchPetColor.Send(Own(), 0);
  worlds.Step(3);
  // From 8.5 even the smallest move of 2 passes ten, so adding the ten back gives the distance: a
  // new colour of 0.5 means 2, and 3.5 means 5.
  const float moved = hero.inventoryPet()[0].item.summonedCP + 10 - 8.5f;
  EXPECT_GE(moved, 2.0f);
  EXPECT_LE(moved, 5.0f);
  EXPECT_EQ(hero.inventory[0].amount, 1);
  EXPECT_FLOAT_EQ(Own().inventoryPet()[0].item.summonedCP, hero.inventoryPet()[0].item.summonedCP);
}

TEST_F(PetBagTest, APetIsReleasedOnlyWhenDestroyableAndNotOutInTheWorld) {
  ItemSlot out = Pet("Rex");
  // Any live object will do: the link itself marks the pet as out in the world.
  out.item.summoned = &worlds.serverWorld.CreateObject("Rex in the world");
  hero.inventoryPet().Set(0, out);
  hero.inventoryPet().Set(1, {ItemNamed("Old Hound"), 1});
  hero.inventoryPet().Set(2, Pet("Max"));
  for (int slot : {0, 1, 2}) hero.CmdRemoveFromInventoryPet(slot);
  // Releasing empties the slot in place, so the bag keeps its six slots and their order.
  EXPECT_EQ(Describe(hero.inventoryPet()),
            (std::vector<std::string>{"1 Wolf Pup \"Rex\"", "1 Old Hound", "empty", "empty", "empty", "empty"}));
}

TEST_F(PetBagTest, CompactionKeepsTheOrderAndAddingFillsOnlyEmptySlots) {
  hero.inventoryPet().Set(1, Pet("A"));
  hero.inventoryPet().Set(3, Pet("B"));
  hero.CmdSortInventoryPet();
  EXPECT_EQ(Describe(hero.inventoryPet()),
            (std::vector<std::string>{"1 Wolf Pup \"A\"", "1 Wolf Pup \"B\"", "empty", "empty", "empty", "empty"}));
  // Leaves a gap between A and B, which the add must fill instead of the free slots after B.
  hero.inventoryPet().Set(1, {});
  hero.inventoryPet().Set(2, Pet("B"));
  EXPECT_TRUE(hero.InventoryPetAdd(ItemNamed("Wolf Pup"), 1));
  EXPECT_EQ(Describe(hero.inventoryPet()[1]), "1 Wolf Pup");
  EXPECT_EQ(hero.InventorTotalPet(), 3);
  EXPECT_EQ(hero.InventoryPetCount(ItemNamed("Wolf Pup")), 1) << "named pets are other items";
  EXPECT_TRUE(hero.AlreadyHasPetName("B"));
  EXPECT_FALSE(hero.AlreadyHasPetName("b"));
  // Room the add cannot use is no room: a stack with space does not count.
  for (int slot = 0; slot < hero.inventoryPet().size(); ++slot) hero.inventoryPet().Set(slot, {ItemNamed("Herb"), 1});
  // Each of the six slots holds 1 Herb of a possible 20, and still neither the question nor the
  // add may count that space.
  EXPECT_FALSE(hero.InventoryPetCanAdd(ItemNamed("Herb"), 1));
  EXPECT_FALSE(hero.InventoryPetAdd(ItemNamed("Herb"), 1));
}

}  // namespace
}  // namespace kv
