/*
 * Follows one synchronised dictionary from the server's world to two clients. The fixture
 * registers the component type, gives each client the prefab and connects them; the test then
 * changes the server's dictionary and steps the worlds so that the changes travel. A callback on
 * one client's copy records what arrives, in order.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <tuple>
#include <vector>

#include "engine/assets/Reflection.h"
#include "tests/support/NetTestWorlds.h"
#include "net/SyncDictionary.h"

namespace engine::nettest {
namespace {

// Cooldown end times by category, as the players' item cooldowns travel.
class TestCooldowns : public NetworkBehaviour {
 public:
  SyncDictionary<std::int32_t, double> endTimes{this};
};

using Change = std::tuple<SyncOperation, std::int32_t, double>;

class SyncDictionaryTest : public testing::Test {
 protected:
  void SetUp() override {
    // The type has to be registered before the template is used, since the template names its
    // component by this text.
    Types::Register<TestCooldowns, NetworkBehaviour>("TestCooldowns");
    prototype = Template::Parse(nlohmann::json::parse(R"({"name": "Cooldowns", "components": [
        {"type": "NetworkIdentity", "assetId": "0b6f3b2a-71c4-4b3e-8d1a-2f5e6c7d8e9f"},
        {"type": "TestCooldowns"}]})"),
                                "Cooldowns.json");
    for (int i = 0; i < 2; ++i) net.client(i).RegisterPrefab(*prototype);
    net.ConnectAll();
  }

  // Returns the server's component; the clients' copies are there to look up after a step.
  TestCooldowns& Spawn() {
    SceneObject& object = net.serverWorld.Instantiate(*prototype);
    net.server().Spawn(object, nullptr);
    return *object.GetComponent<TestCooldowns>();
  }

  NetTestWorlds net;
  std::unique_ptr<Template> prototype;
};

TEST_F(SyncDictionaryTest, TheWholeDictionaryThenItsChangesReachEveryClient) {
  TestCooldowns& cooldowns = Spawn();
  cooldowns.endTimes.Set(3, 12.5);
  net.Step();
  std::vector<Change> seen;
  TestCooldowns* copy = net.ClientComponent<TestCooldowns>(1, cooldowns.netId());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->endTimes.size(), 1);
  ASSERT_NE(copy->endTimes.TryGet(3), nullptr);
  EXPECT_DOUBLE_EQ(*copy->endTimes.TryGet(3), 12.5);
  // Set after the first step, so the entry that came with the spawn is not among the changes
  // recorded.
  copy->endTimes.callback = [&seen](SyncOperation op, const std::int32_t& key, const double& value) {
    seen.emplace_back(op, key, value);
  };

  cooldowns.endTimes.Set(3, 20);
  cooldowns.endTimes.Set(3, 20);  // the same value: nothing to send
  cooldowns.endTimes.Set(7, 1);
  cooldowns.endTimes.Remove(3);
  net.Step();
  // Four calls give three changes: the repeated 20 is dropped, a new key arrives as Add, and
  // Remove hands over the value that was taken out, 20.
  EXPECT_EQ(seen, (std::vector<Change>{{SyncOperation::Set, 3, 20}, {SyncOperation::Add, 7, 1}, {SyncOperation::Remove, 3, 20}}));
  EXPECT_FALSE(copy->endTimes.ContainsKey(3));
  cooldowns.endTimes.Clear();
  net.Step();
  EXPECT_TRUE(copy->endTimes.empty());
  EXPECT_TRUE(net.ClientComponent<TestCooldowns>(0, cooldowns.netId())->endTimes.empty());
}

}  // namespace
}  // namespace engine::nettest
