/*
 * Checks the Utils helpers for keys, scrolling, pinching, pointer state and the nearest transform
 * against a world whose input is set by hand. Changes can be read at once, and world.Step ends the
 * frame, which clears one-frame states such as key down and scroll but keeps held keys.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/support/Utils.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"

namespace kv {
namespace {

using engine::KeyCode;

class UtilsInputTest : public ::testing::Test {
 protected:
  engine::ManualClock clock;
  engine::World world{"input", clock};
  engine::World::Scope scope{world};
  engine::Input& input = world.input();
};

TEST_F(UtilsInputTest, AnyKeyFollowsTheFrameOfTheChange) {
  const std::array keys{KeyCode::Alpha1, KeyCode::Space};
  input.SetKey(KeyCode::Space, true);
  EXPECT_TRUE(Utils::AnyKeyDown(keys));
  EXPECT_TRUE(Utils::AnyKeyPressed(keys));
  // With no keys to look at, the answer is false even though Space went down in this frame.
  EXPECT_FALSE(Utils::AnyKeyDown(std::span<const KeyCode>{}));
  world.Step();
  EXPECT_FALSE(Utils::AnyKeyDown(keys)) << "down holds for one frame";
  EXPECT_TRUE(Utils::AnyKeyPressed(keys));
  input.SetKey(KeyCode::Space, false);
  EXPECT_TRUE(Utils::AnyKeyUp(keys));
  EXPECT_FALSE(Utils::AnyKeyPressed(keys));
}

TEST_F(UtilsInputTest, ScrollSignPinchAndPointerOverTheInterface) {
  // Only the sign of the scroll is returned, so -0.3 becomes -1.
  input.AddMouseScroll({0, -0.3f});
  EXPECT_EQ(Utils::GetAxisRawScrollUniversal(), -1);
  world.Step();
  EXPECT_EQ(Utils::GetAxisRawScrollUniversal(), 0);

  // The second finger is at x = 10 after moving by 2, so the gap grew from 8 to 10 and the pinch
  // is 2. With a single touch there is no gap to measure and the result is 0.
  input.SetTouches({{1, {0, 0}, {0, 0}, engine::TouchPhase::Moved}, {2, {10, 0}, {2, 0}, engine::TouchPhase::Moved}});
  EXPECT_FLOAT_EQ(Utils::GetPinch(), 2);
  input.SetTouches({{1, {0, 0}, {0, 0}, engine::TouchPhase::Moved}});
  EXPECT_FLOAT_EQ(Utils::GetPinch(), 0);

  EXPECT_FALSE(Utils::IsCursorOverUserInterface());
  input.SetPointerOverUserInterface(1, true);
  EXPECT_TRUE(Utils::IsCursorOverUserInterface()) << "a current touch over the interface";
  // The flag for touch 1 was not reset, yet it no longer counts once that touch is gone.
  input.SetTouches({});
  EXPECT_FALSE(Utils::IsCursorOverUserInterface());
  input.SetPointerOverUserInterface(engine::Input::kMousePointer, true);
  EXPECT_TRUE(Utils::IsCursorOverUserInterface());
}

TEST_F(UtilsInputTest, NearestTransformKeepsTheEarlierOfEquallyNearOnes) {
  auto& a = world.CreateObject("a").transform();
  auto& b = world.CreateObject("b").transform();
  auto& c = world.CreateObject("c").transform();
  a.position({3, 0, 0});
  b.position({0, 3, 0});
  c.position({5, 5, 0});
  // a and b are both 3 away from the origin and c about 7.07. The list starts with c, so the
  // result is not just the first entry, and a wins over b by its place in the list.
  std::vector<engine::Transform*> all{&c, &a, &b};
  EXPECT_EQ(Utils::GetNearestTransform(all, {0, 0}), &a);
  EXPECT_EQ(Utils::GetNearestTransform({}, {0, 0}), nullptr);
}

}  // namespace
}  // namespace kv
