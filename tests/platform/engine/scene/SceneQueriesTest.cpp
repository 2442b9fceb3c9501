/*
 * Builds small object trees and checks which objects, components and message handlers the scene's
 * lookups reach, and that layer names turn into the right mask bits. Inactive objects matter in
 * most lookups: they are passed over unless the caller asks for them. Where the answer is a logged
 * error or silence, a capture started just before the call holds the evidence.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Layers.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

struct Marker : Component {};
// Derived, so that a query for Marker must find it too, while one for SpecialMarker must pass over
// a plain Marker.
struct SpecialMarker : Marker {};

// Handles two messages: one without argument, one with a pair of slot indices.
class Listener : public Component {
 public:
  int pings = 0;
  std::vector<int> dropped;
  void Ping() { ++pings; }
  void Drop(const std::vector<int>& slots) { dropped = slots; }

  // Looks the name up in a table that ties it to a method and the argument type that method takes.
  // The table is static: it is built on the first call and shared by all listeners, so it must
  // hold nothing that belongs to one object.
  bool HandleMessage(std::string_view name, const MessageArg& arg) override {
    static const MessageTable<Listener>::Entry entries[] = {
        {"Ping", &MessageTable<Listener>::Call<&Listener::Ping>},
        {"OnDragAndDrop_A_B", &MessageTable<Listener>::Call<&Listener::Drop>},
    };
    static const MessageTable<Listener> table(entries);
    return table.Dispatch(*this, name, arg);
  }
};

class SceneQueriesTest : public ::testing::Test {
 protected:
  World world{"test"};
};

TEST_F(SceneQueriesTest, ComponentsAreFoundOnTheObjectItsChildrenAndItsAncestors) {
  SceneObject& root = world.CreateObject("root");
  SceneObject& middle = world.CreateObject("middle", &root.transform());
  SceneObject& leaf = world.CreateObject("leaf", &middle.transform());
  auto& special = leaf.AddComponent<SpecialMarker>();
  auto& plain = root.AddComponent<Marker>();

  EXPECT_EQ(root.GetComponent<Marker>(), &plain);
  EXPECT_EQ(middle.GetComponentInChildren<SpecialMarker>(), &special);
  EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &special) << "the object itself comes first";
  EXPECT_EQ(middle.GetComponentInParent<Marker>(), &plain);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 2u);

  // Switches off the leaf below it as well, so its marker is found only when the lookup is told to
  // include inactive objects.
  middle.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<SpecialMarker>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<SpecialMarker>(true), &special);
  EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 1u);
  EXPECT_EQ(world.FindObjectsOfType<Marker>(true).size(), 2u);
}

TEST_F(SceneQueriesTest, ObjectsAreFoundByNameAndTag) {
  SceneObject& a = world.CreateObject("a");
  a.tag("Player");
  SceneObject& b = world.CreateObject("b");
  b.tag("Player");
  // It keeps its tag, but being inactive it leaves one match, not two.
  b.SetActive(false);
  EXPECT_EQ(world.FindObject("a"), &a);
  EXPECT_EQ(world.FindObject("b"), nullptr);
  EXPECT_EQ(world.FindWithTag("Player"), &a);
  EXPECT_EQ(world.FindObjectsWithTag("Player").size(), 1u);
}

TEST_F(SceneQueriesTest, MessagesReachEveryHandlerAndAreDroppedWhenNoneHasOne) {
  SceneObject& object = world.CreateObject("player");
  auto& first = object.AddComponent<Listener>();
  auto& second = object.AddComponent<Listener>();
  // A component with no handler of its own must not keep the message from the listeners.
  object.AddComponent<Marker>();
  object.SendMessage("Ping");
  EXPECT_EQ(first.pings, 1);
  EXPECT_EQ(second.pings, 1);
  object.SendMessage("OnDragAndDrop_A_B", std::vector<int>{3, 7});
  EXPECT_EQ(first.dropped, (std::vector<int>{3, 7}));

  LogCapture log;
  object.SendMessage("NobodyListens", 5);
  EXPECT_TRUE(log.lines().empty());
  // The name matches but a string is not a list of slots, so the method is not called and the
  // error names the message.
  object.SendMessage("OnDragAndDrop_A_B", std::string("not slots"));
  EXPECT_EQ(first.dropped, (std::vector<int>{3, 7})) << "a wrongly typed argument changes nothing";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "OnDragAndDrop_A_B"));
}

TEST(LayersTest, NamesMasksAndTheDefaultRaycastLayers) {
  Layers::Define(10, "GuildFlag");
  EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(Layers::NameToLayer("GuildFlag"), 10);
  EXPECT_EQ(Layers::NameToLayer("Nowhere"), -1);
  // Default is bit 0 and GuildFlag bit 10, which gives 1 + 1024 = 1025; the unknown name adds no
  // bit.
  EXPECT_EQ(LayerMask::GetMask({"Default", "GuildFlag", "Nowhere"}).value, 1u | 1u << 10);
  EXPECT_FALSE(LayerMask::DefaultRaycastLayers().Contains(2));
  EXPECT_TRUE(LayerMask::DefaultRaycastLayers().Contains(10));
  LogCapture log;
  // A 32-bit mask has room for layers 0 to 31, so 32 is the first number refused.
  Layers::Define(32, "TooFar");
  EXPECT_TRUE(log.Contains(LogLevel::Error));
}

}  // namespace
}  // namespace engine
