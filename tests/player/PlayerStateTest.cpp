#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/GameTypes.h"
#include "engine/runtime/Clock.h"
#include "engine/scene/World.h"
#include "net/NetworkIdentity.h"
#include "net/NetworkServer.h"
#include "net/NetworkWriter.h"
#include "player/Player.h"

namespace kv {
namespace {

class PlayerStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    world.Get<engine::NetworkServer>().Start();
    engine::SceneObject& object = world.CreateObject("Hero");
    object.AddComponent<engine::NetworkIdentity>();
    player = &object.AddComponent<Player>();
    world.Get<engine::NetworkServer>().Spawn(object);
    player->ClearAllDirtyBits();
  }
  std::vector<std::uint8_t> Delta() {
    engine::NetworkWriter writer;
    player->OnSerialize(writer, false);
    return {writer.bytes().begin(), writer.bytes().end()};
  }

  engine::ManualClock clock;
  engine::World world{"server", clock};
  engine::World::Scope scope{world};
  Player* player = nullptr;
};

TEST_F(PlayerStateTest, ThePlayersVariablesContinueAfterTheEntitysTwelve) {
  player->className = "Mage";
  EXPECT_EQ(player->syncVarDirtyBits(), std::uint64_t{1} << 18);
  player->ClearAllDirtyBits();
  player->_nextTarget = engine::NetworkObjectRef(5);
  EXPECT_EQ(player->syncVarDirtyBits(), std::uint64_t{1} << 39);
  const std::vector<std::uint8_t> bit39{0, 0, 0, 0, 0x80, 0, 0, 0};
  std::vector<std::uint8_t> expected(8, 0);                      // no list changed
  expected.insert(expected.end(), bit39.begin(), bit39.end());   // the entity's copy of the mask, no value
  expected.insert(expected.end(), bit39.begin(), bit39.end());   // the player's copy
  expected.insert(expected.end(), {5, 0, 0, 0});                 // _nextTarget's network id
  const std::vector<std::uint8_t> delta = Delta();
  EXPECT_EQ(delta, expected);
}

TEST_F(PlayerStateTest, EntityOnlyChangesStillCarryThePlayersCopyOfTheMask) {
  player->_gold = 7;
  const std::vector<std::uint8_t> delta = Delta();
  ASSERT_EQ(delta.size(), 8u + 8 + 8 + 8);
  EXPECT_EQ(delta[8], 0x00);
  EXPECT_EQ(delta[9], 0x08) << "bit 11";
  EXPECT_EQ(delta[24 + 1], 0x08) << "the player's copy";
}

}  // namespace
}  // namespace kv
