/*
 * Checks how a Transform combines its pose with its parent's, what reparenting keeps, how children
 * are ordered and found, and when the pose's version changes. The tests share a fresh world with
 * one root and one child, write through one object and mostly read the effect back through
 * another. Expected positions are exact results of scale, rotation and translation, so they also
 * pin the order in which those apply.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/runtime/Log.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

class TransformTest : public ::testing::Test {
 protected:
  // Stays ahead of the two references: members are initialised in order of declaration, and both
  // objects are created in this world.
  World world{"test"};
  SceneObject& parent = world.CreateObject("parent");
  SceneObject& child = world.CreateObject("child", &parent.transform());
};

TEST_F(TransformTest, ChildPoseFollowsItsParent) {
  parent.transform().position({10, 0, 0});
  parent.transform().localScale({2, 2, 1});
  parent.transform().rotation(Quaternion::Euler(0, 0, 90));
  child.transform().localPosition({1, 0, 0});
  // Scale applies first, then rotation, then position: (1, 0, 0) grows to (2, 0, 0), turns to (0,
  // 2, 0) and lands at (10, 2, 0).
  EXPECT_EQ(child.transform().position(), Vector3(10, 2, 0));
  EXPECT_EQ(child.transform().lossyScale(), Vector3(2, 2, 1));
  child.transform().position({0, 0, 0});
  // The same steps undone in reverse: (-10, 0, 0) from the parent turns back to (0, 10, 0) and is
  // halved.
  EXPECT_EQ(child.transform().localPosition(), Vector3(0, 5, 0));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnlessToldOtherwise) {
  parent.transform().position({3, 4, 0});
  child.transform().localPosition({1, 1, 0});
  SceneObject& other = world.CreateObject("other");
  other.transform().position({-1, 0, 0});
  // The world position (4, 5, 0) is kept, so under a parent at (-1, 0, 0) the local one becomes
  // (5, 5, 0). The second call passes false and carries those local numbers over unchanged.
  child.transform().SetParent(&other.transform());
  EXPECT_EQ(child.transform().position(), Vector3(4, 5, 0));
  child.transform().SetParent(&parent.transform(), false);
  EXPECT_EQ(child.transform().localPosition(), Vector3(5, 5, 0));
  EXPECT_EQ(other.transform().childCount(), 0);
}

TEST_F(TransformTest, SiblingOrderAndPaths) {
  SceneObject& second = world.CreateObject("second", &parent.transform());
  SceneObject& grandchild = world.CreateObject("leaf", &second.transform());
  EXPECT_EQ(second.transform().GetSiblingIndex(), 1);
  second.transform().SetAsFirstSibling();
  EXPECT_EQ(&parent.transform().GetChild(0), &second.transform());
  EXPECT_EQ(child.transform().GetSiblingIndex(), 1);
  EXPECT_EQ(parent.transform().Find("second/leaf"), &grandchild.transform());
  EXPECT_EQ(parent.transform().Find("second/none"), nullptr);
  EXPECT_TRUE(grandchild.transform().IsChildOf(parent.transform()));
  EXPECT_EQ(&grandchild.transform().root(), &parent.transform());
}

TEST_F(TransformTest, ACycleIsRefused) {
  LogCapture log;
  parent.transform().SetParent(&child.transform());
  EXPECT_EQ(parent.transform().parent(), nullptr);
  // The refused call leaves both links as they were.
  EXPECT_EQ(child.transform().parent(), &parent.transform());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "descendant"));
}

TEST_F(TransformTest, ReparentingUnderAnInactiveObjectDisablesItsComponents) {
  struct Counter : Component {
    int disables = 0;
    void OnDisable() override { ++disables; }
  };
  auto& counter = child.AddComponent<Counter>();
  SceneObject& hidden = world.CreateObject("hidden");
  hidden.SetActive(false);
  child.transform().SetParent(&hidden.transform());
  EXPECT_EQ(counter.disables, 1);
  EXPECT_FALSE(child.activeInHierarchy());
}

// Readers keep what they worked out from a pose while its version stays: a
// write of the value already held leaves it, any other changes it.
TEST_F(TransformTest, OnlyARealChangeOfThePoseChangesItsVersion) {
  parent.transform().position({3, 4, 0});
  parent.transform().localScale({2, 2, 1});
  child.transform().localPosition({1, 0, 0});
  Transform& t = child.transform();
  struct Case {
    const char* what;
    std::function<void()> write;
    bool changes;
  };
  // The cases run in order on one pose, so each starts from what the last one left. The move to
  // (4, 4, 0) in the world leaves (0.5, 0, 0) locally, which makes the next case differ from it in
  // nothing but the sign of a zero; == could not tell those two apart.
  const Case cases[] = {
      {"the same local position", [&] { t.localPosition(t.localPosition()); }, false},
      {"the same position in the world", [&] { t.position(t.position()); }, false},
      {"the same rotation", [&] { t.rotation(t.rotation()); }, false},
      {"the same scale", [&] { t.localScale(t.localScale()); }, false},
      {"the parent's same position", [&] { parent.transform().position({3, 4, 0}); }, false},
      {"moved", [&] { t.localPosition({1, 0.5f, 0}); }, true},
      {"moved in the world", [&] { t.position({4, 4, 0}); }, true},
      {"a zero of the other sign", [&] { t.localPosition({0.5f, -0.0f, 0}); }, true},
      {"turned", [&] { t.localRotation(Quaternion::Euler(0, 0, 10)); }, true},
      {"turned in the world", [&] { t.rotation(Quaternion::Euler(0, 0, 20)); }, true},
      {"grown", [&] { t.localScale({1, 3, 1}); }, true},
      {"the parent moved", [&] { parent.transform().position({3, 5, 0}); }, true},
  };
  for (const Case& c : cases) {
    const std::uint64_t before = t.changeVersion();
    c.write();
    EXPECT_EQ(t.changeVersion() != before, c.changes) << c.what;
  }
  EXPECT_EQ(t.localPosition(), Vector3(0.5f, 0, 0));
  EXPECT_EQ(t.localScale(), Vector3(1, 3, 1));
}

}  // namespace
}  // namespace engine
