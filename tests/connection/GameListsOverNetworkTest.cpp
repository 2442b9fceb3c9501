/*
 * Checks that the synchronised lists of game records arrive on two clients as the server holds
 * them. The fixture registers one component carrying seven kinds of list, gives both clients its
 * prefab and connects them. A test then spawns the object on the server, changes its lists, steps
 * the network and compares the clients' copies found by the object's netId. Changes are made on
 * the server's instance alone; the copies are only read or listened to.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "app/GameTypes.h"
#include "connection/GeneratedNetworkCode.h"
#include "core/network/NetworkBehaviourNonAlloc.h"
#include "core/items/SyncListItemSlot.h"
#include "core/skills/SyncListBuff.h"
#include "core/skills/SyncListSkill.h"
#include "economy/SyncListItemDelivery.h"
#include "events/SyncListItemSeasonSlot.h"
#include "events/SyncListQuest.h"
#include "social/SyncListFriends.h"
#include "engine/assets/Reflection.h"
#include "tests/support/NetTestWorlds.h"

namespace kv {
namespace {

using engine::SyncOperation;
using engine::nettest::NetTestWorlds;

// Every list of game records on one object.
class TestRecords : public NetworkBehaviourNonAlloc {
 public:
  SyncListItemSlot inventory{this};
  SyncListSkill skills{this};
  SyncListBuff buffs{this};
  SyncListQuest quests{this};
  SyncListFriends friendList{this};
  SyncListItemDelivery itemDelivery{this};
  SyncListItemSeasonSlot seasonLoots{this};
};

// The hash is the same for every sword, so two of them can differ in nothing but the dye.
Item Sword(std::int32_t dye = 0) {
  Item item;
  item.hash = 1001;
  item.dye = dye;
  return item;
}

class GameListsOverNetworkTest : public testing::Test {
 protected:
  void SetUp() override {
    // The types are registered before the template is parsed, because the template refers to its
    // components by name.
    RegisterGameTypes();
    engine::Types::Register<TestRecords, NetworkBehaviourNonAlloc>("TestRecords");
    prototype = engine::Template::Parse(nlohmann::json::parse(R"({"name": "Records", "components": [
        {"type": "NetworkIdentity", "assetId": "7d1e2f3a-4b5c-4d6e-8f70-8192a3b4c5d6"},
        {"type": "TestRecords"}]})"),
                                        "Records.json");
    // Both clients need the prefab before the server spawns from it, as they build their copy of
    // the object from their own registration.
    for (int i = 0; i < 2; ++i) net.client(i).RegisterPrefab(*prototype);
    ASSERT_TRUE(net.ConnectAll());
  }

  TestRecords& Spawn() {
    // The result lives in the server's world and is spawned without an owning connection; the
    // clients have it after the next step.
    engine::SceneObject& object = net.serverWorld.Instantiate(*prototype);
    net.server().Spawn(object, nullptr);
    return *object.GetComponent<TestRecords>();
  }

  NetTestWorlds net;
  std::unique_ptr<engine::Template> prototype;
};

TEST_F(GameListsOverNetworkTest, ItemSlotChangesReachBothClientsWithTheCompanionResolvedThere) {
  // The pet is spawned and sent first, so the clients already have their copies when an item
  // pointing to it arrives.
  engine::nettest::TestUnit& pet = net.SpawnUnit(nullptr);
  net.Step();
  TestRecords& bag = Spawn();
  bag.inventory.Add(ItemSlot());
  bag.inventory.Add(ItemSlot());
  bag.inventory.Add(ItemSlot(Sword(), 1));
  net.Step();
  // The callbacks are hooked up after the three slots have arrived, so seen holds the later
  // changes and none of the first Adds.
  std::vector<std::pair<SyncOperation, int>> seen[2];
  for (int i = 0; i < 2; ++i) {
    TestRecords* copy = net.ClientComponent<TestRecords>(i, bag.netId());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->inventory.size(), 3);
    copy->inventory.callback = [&seen, i](SyncOperation op, int index, const ItemSlot&, const ItemSlot&) {
      seen[i].emplace_back(op, index);
    };
  }

  Item petItem;
  petItem.hash = 2002;
  petItem.summoned = engine::Ref<engine::SceneObject>(&pet.sceneObject());
  petItem.summonedName = "Rex";
  petItem.summonedLevel = 4;
  bag.inventory.Set(0, ItemSlot(Sword(), 1));
  bag.inventory.Set(1, ItemSlot(petItem, 1));
  // The dye is left out of the comparison of slots, so a change of dye alone counts as no change.
  bag.inventory.Set(2, ItemSlot(Sword(0x123456), 1));  // only the dye differs: equal, nothing to send
  // Such a change travels as an empty slot, then the changed one.
  bag.inventory.Set(0, ItemSlot());
  bag.inventory.Set(0, ItemSlot(Sword(0xFF0000), 1));
  net.Step();

  // Six calls of Set give four operations on five indices' worth of calls less the skipped one: 0,
  // then 1, nothing for slot 2, then 0 twice for the emptying and the refilling. They come in
  // order and are not merged, though they all travel in one step.
  const std::vector<std::pair<SyncOperation, int>> expected = {
      {SyncOperation::Set, 0}, {SyncOperation::Set, 1}, {SyncOperation::Set, 0}, {SyncOperation::Set, 0}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TestRecords& copy = *net.ClientComponent<TestRecords>(i, bag.netId());
    EXPECT_EQ(seen[i], expected);
    EXPECT_EQ(copy.inventory[0].item.dye, 0xFF0000);
    EXPECT_EQ(copy.inventory[0].amount, 1);
    const Item& received = copy.inventory[1].item;
    // The reference must lead to the client's own copy of the pet, not to the server's object,
    // though both live in this process.
    EXPECT_EQ(received.summoned.get(), &net.ClientCopy(i, pet.netId())->sceneObject());
    EXPECT_EQ(received.summonedName, "Rex");
    EXPECT_EQ(received.summonedLevel, 4);
    // The server's slot 2 was given a new dye that was not sent, so the client still has the first
    // one.
    EXPECT_EQ(copy.inventory[2].item.dye, 0);
  }
}

TEST_F(GameListsOverNetworkTest, EveryListOfRecordsReachesTheClientsWhole) {
  TestRecords& records = Spawn();
  Skill skill;
  skill.hash = 5;
  skill.cooldownEnd = 3.5;
  Buff buff;
  buff.hash = 6;
  buff.giverEntity = 9;
  records.inventory.Add(ItemSlot(Sword(7), 2));
  records.skills.Add(skill);
  records.buffs.Add(buff);
  records.quests.Add(Quest{11, 2, false});
  records.friendList.Add(Friend{true, "Bo", 20, false});
  records.itemDelivery.Add(ItemDelivery{ItemSlot(Sword(), 1), 300});
  records.seasonLoots.Add(ItemSeasonSlot{4, true});
  net.Step();
  // The first step carried the Adds; these test a replaced record and an insertion at the front,
  // which moves "Bo" from index 0 to 1 on the clients too.
  records.quests.Set(0, Quest{11, 3, true});
  records.friendList.Insert(0, Friend{false, "Cy", 1, true});
  net.Step();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TestRecords* copy = net.ClientComponent<TestRecords>(i, records.netId());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->inventory.items(), records.inventory.items());
    // Checked by itself, since the comparison of items above would not notice a dye that was lost
    // on the way.
    EXPECT_EQ(copy->inventory[0].item.dye, 7);
    EXPECT_EQ(copy->skills.items(), records.skills.items());
    EXPECT_EQ(copy->buffs.items(), records.buffs.items());
    EXPECT_EQ(copy->quests.items(), records.quests.items());
    EXPECT_EQ(copy->friendList.items(), records.friendList.items());
    EXPECT_EQ(copy->itemDelivery.items(), records.itemDelivery.items());
    EXPECT_EQ(copy->seasonLoots.items(), records.seasonLoots.items());
  }
}

}  // namespace
}  // namespace kv
