#include <gtest/gtest.h>

#include "engine/runtime/Log.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

class TransformTest : public ::testing::Test {
 protected:
  World world{"test"};
  SceneObject& parent = world.CreateObject("parent");
  SceneObject& child = world.CreateObject("child", &parent.transform());
};

TEST_F(TransformTest, ChildPoseFollowsItsParent) {
  parent.transform().position({10, 0, 0});
  parent.transform().localScale({2, 2, 1});
  parent.transform().rotation(Quaternion::Euler(0, 0, 90));
  child.transform().localPosition({1, 0, 0});
  EXPECT_EQ(child.transform().position(), Vector3(10, 2, 0));
  EXPECT_EQ(child.transform().lossyScale(), Vector3(2, 2, 1));
  child.transform().position({0, 0, 0});
  EXPECT_EQ(child.transform().localPosition(), Vector3(0, 5, 0));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnlessToldOtherwise) {
  parent.transform().position({3, 4, 0});
  child.transform().localPosition({1, 1, 0});
  SceneObject& other = world.CreateObject("other");
  other.transform().position({-1, 0, 0});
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

}  // namespace
}  // namespace engine
