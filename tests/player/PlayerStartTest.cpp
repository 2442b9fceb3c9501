#include <gtest/gtest.h>

#include <string>

#include "core/skills/ScriptableSkill.h"
#include "core/support/Extensions.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Preferences.h"
#include "player/CameraMMO2D.h"
#include "player/CopyPosition.h"
#include "player/PixelDensityCamera.h"
#include "player/input/LocalPlayer.h"
#include "render/camera/Camera.h"
#include "tests/player/MovementWorld.h"

namespace kv::test {
namespace {

// Alice starts on client 0, whose scene has a main camera with its follower and
// a minimap camera, and whose preferences hold her bars from an earlier run.
class StartTest : public ::testing::Test {
 protected:
  StartTest() {
    engine::World& client = worlds.clientWorld(0);
    {
      engine::World::Scope scope(client);
      engine::SceneObject& main = client.CreateObject("Main Camera");
      main.tag("MainCamera");
      main.AddComponent<engine::Camera>();
      follower = &main.AddComponent<CameraMMO2D>();
      engine::SceneObject& minimap = client.CreateObject("Minimap Camera");
      minimap.tag("MinimapCamera");
      copier = &minimap.AddComponent<CopyPosition>();
    }
    engine::Preferences& stored = client.preferences();
    for (int slot : {0, 3, 8, 9}) stored.SetString("Alice_skillbar2_" + std::to_string(slot), "Jab");
    stored.SetString("Alice_skillbar2_4", "Forgotten");
    stored.SetString("Alice_itembar_1", "Nothing");
    alice = &worlds.AddWalker(0, "Alice", {5, 5});
    worlds.Step(2);
  }
  Player& Own() { return worlds.On(0, *alice); }
  void LearnJab() {
    engine::World::Scope scope(worlds.serverWorld);
    Skill jab(&ScriptableSkill::Get(Extensions::GetStableHashCode("Jab")), 0);
    jab.level = 1;
    alice->skills.Add(jab);
    worlds.Step();
  }

  MovementWorlds worlds;
  CameraMMO2D* follower = nullptr;
  CopyPosition* copier = nullptr;
  Player* alice = nullptr;
};

TEST_F(StartTest, TheCamerasFollowTheLocalPlayer) {
  EXPECT_EQ(worlds.clientWorld(0).Get<LocalPlayer>().player, &Own());
  EXPECT_EQ(worlds.clientWorld(0).Get<LocalPlayer>().cameraMMO2D, follower);
  EXPECT_EQ(follower->target.get(), &Own().transform());
  EXPECT_EQ(copier->target.get(), &Own().transform());
  EXPECT_EQ(worlds.clientWorld(1).Get<LocalPlayer>().player, nullptr);
}

TEST_F(StartTest, EverySkillBarSlotComesBackThatTheCharacterHasLearned) {
  LearnJab();
  engine::World::Scope scope(worlds.clientWorld(0));
  Own().LoadSkillbar();
  Own().LoadItembar();
  EXPECT_EQ(Own().skillbar[0].reference, "Normal Attack (Warrior)");
  EXPECT_EQ(Own().skillbar[3].reference, "Jab");
  // Saved and, unlike before, restored.
  EXPECT_EQ(Own().skillbar[8].reference, "Jab");
  EXPECT_EQ(Own().skillbar[9].reference, "Jab");
  EXPECT_EQ(Own().skillbar[4].reference, "");
  EXPECT_EQ(Own().itembar[1], "");
}

TEST_F(StartTest, TheBarsAreSavedWhenTheLocalPlayerGoes) {
  {
    engine::World::Scope scope(worlds.clientWorld(0));
    Own().skillbar[9].reference = "Later";
    Own().itembar[0] = "Potion";
  }
  {
    engine::World::Scope scope(worlds.serverWorld);
    worlds.server().Destroy(alice->sceneObject());
  }
  worlds.Step(2);
  const engine::Preferences& stored = worlds.clientWorld(0).preferences();
  EXPECT_EQ(stored.GetString("Alice_skillbar2_9"), "Later");
  EXPECT_EQ(stored.GetString("Alice_itembar_0"), "Potion");
  EXPECT_EQ(worlds.clientWorld(0).Get<LocalPlayer>().player, nullptr);
}

TEST_F(StartTest, ABadSkillBarIndexIsRefused) {
  engine::World::Scope scope(worlds.clientWorld(0));
  EXPECT_EQ(Own().SkillbarSlot(10), nullptr);
  EXPECT_EQ(Own().SkillbarSlot(-1), nullptr);
  EXPECT_EQ(Own().SkillbarSlot(9), &Own().skillbar[9]);
}

// A main camera at 16 pixels to a unit.
class CameraFollow : public ::testing::Test {
 protected:
  engine::ManualClock clock;
  engine::World world{"camera", clock};
  engine::World::Scope scope{world};
  engine::SceneObject& object = world.CreateObject("Main Camera");
  CameraMMO2D& camera = object.AddComponent<CameraMMO2D>();
  PixelDensityCamera& density = object.AddComponent<PixelDensityCamera>();
  void SetUp() override { camera.pixelDensity = &density; }
};

TEST_F(CameraFollow, ClosesItsShareOfTheWayAndSitsOnWholePixels) {
  struct Case {
    float from, goal, deltaTime, expected;
  };
  const Case cases[] = {
      {0, 10.03125f, 1, 10},       // 160.5 pixels: to the even 160
      {0, 10.09375f, 1, 10.125f},  // 161.5 pixels: to the even 162
      {0, 10, 0.1f, 5},            // half the way at damp 5
      {0, 10, 0.5f, 10},           // never beyond the goal
  };
  for (const Case& c : cases) {
    const engine::Vector2 p = camera.Follow({c.from, c.from}, {c.goal, c.goal}, c.deltaTime);
    EXPECT_EQ(p.x, c.expected);
    EXPECT_EQ(p.y, c.expected);
  }
  EXPECT_FLOAT_EQ(camera.pixelDensity->OrthographicSize(1280, 720), 67.5f);
}

TEST_F(CameraFollow, ComesToRestOnTheStillGoalsPixelAtAnyFrameRate) {
  struct Case {
    float goal, framesPerSecond, expected;
  };
  // 16 pixels to a unit: a share of the last pixels is less than half a pixel
  // at 60 or 144 frames a second.
  const Case cases[] = {{7, 60, 7}, {-7, 144, -7}, {14.69f, 60, 14.6875f}, {0.03f, 60, 0}, {2, 5, 2}};
  for (const Case& c : cases) {
    engine::Vector2 p{0, 0};
    for (int frame = 0; frame < 10 * c.framesPerSecond; ++frame) p = camera.Follow(p, {c.goal, -c.goal}, 1 / c.framesPerSecond);
    EXPECT_EQ(p.x, c.expected) << c.goal << " at " << c.framesPerSecond;
    EXPECT_EQ(p.y, -c.expected) << c.goal << " at " << c.framesPerSecond;
  }
}

}  // namespace
}  // namespace kv::test
