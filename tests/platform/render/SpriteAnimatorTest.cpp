/*
 * Runs a sprite animator in a small world on a clock moved by hand, and checks which frame reaches
 * the sprite renderer, which state is chosen and how often a clip's end event arrives. The fixture
 * writes a sheet, clips and a controller as JSON into a temporary folder, points Resources at it
 * and puts the components on one object. Tests then set parameters on the animator, advance the
 * clock, step the world and read the outcome. Those that write further files set the root again
 * before loading them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/EngineTypes.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/Resources.h"
#include "engine/presentation/Animator.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/runtime/Clock.h"
#include "engine/scene/World.h"
#include "render/RenderTypes.h"
#include "render/animation/AnimationClip.h"
#include "render/animation/AnimatorController.h"
#include "render/animation/SpriteAnimator.h"

namespace engine::test {
namespace {

// Counts the animation events it receives by name.
class EventCounter : public Component {
 public:
  int disabled = 0;
  bool HandleMessage(std::string_view name, const MessageArg& arg) override {
    if (name != "DisableGob") return Component::HandleMessage(name, arg);
    ++disabled;
    return true;
  }
};

// A hero of four frames: idle shows frame 0, walking loops all four, "start"
// plays frames 1 and 2 once at 10 frames a second and then sends "DisableGob".
class SpriteAnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    RegisterRenderTypes();
    // The process id keeps test programs that run at the same time out of each other's folders.
    // Tests within one process use the same name again, which is why TearDown removes it.
    folder_ = std::filesystem::temp_directory_path() / ("kv-anim-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "Hero.png") << "";  // the image itself is never read here
    Write("HeroSheet", R"({"type": "SpriteSheet", "image": "Hero", "cellWidth": 16, "cellHeight": 16, "columns": 4, "cellCount": 4})");
    Write("Idle", R"({"type": "AnimationClip", "sheet": "HeroSheet", "frameNames": ["Hero_0"]})");
    Write("Walk", R"({"type": "AnimationClip", "sheet": "HeroSheet", "frameRate": 10,
                     "frameNames": ["Hero_0", "Hero_1", "Hero_2", "Hero_3"]})");
    Write("Start", R"({"type": "AnimationClip", "sheet": "HeroSheet", "frameRate": 10, "loop": false,
                      "frameNames": ["Hero_1", "Hero_2"], "endEvent": "DisableGob"})");
    // Idle comes first and has no conditions, yet it does not stop Walk from being chosen: it is
    // what remains when no other state's conditions hold. Start is listed before Walk, so the
    // trigger wins when both hold.
    Write("HeroAnimator", R"({"type": "AnimatorController", "states": [
        {"name": "Idle", "clip": "Idle"},
        {"name": "Start", "clip": "Start", "conditions": [{"parameter": "start", "mode": "If"}]},
        {"name": "Walk", "clip": "Walk", "conditions": [{"parameter": "MOVING", "mode": "If"}]}]})");
    Resources::SetRoot(folder_);
    SceneObject& hero = world_.CreateObject("Hero");
    animator_ = &hero.AddComponent<Animator>();
    nlohmann::json parameters = {{"parameters", {{{"name", "MOVING"}, {"type", "Bool"}}, {{"name", "start"}, {"type", "Trigger"}}}}};
    JsonFieldReader reader(parameters, "test");
    animator_->Fields(reader);
    renderer_ = &hero.AddComponent<SpriteRenderer>();
    events_ = &hero.AddComponent<EventCounter>();
    player_ = &hero.AddComponent<SpriteAnimator>();
    player_->controller = Resources::Load<AnimatorController>("HeroAnimator");
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // controller.
    ASSERT_NE(player_->controller, nullptr);
  }
  void TearDown() override {
    Resources::SetRoot({});
    std::filesystem::remove_all(folder_);
  }
  // The stream is a temporary, so the file is written out and closed by the end of the statement
  // and is complete when a load reads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder_ / (name + ".json")) << text; }
  // Steps a frame of the time and tells the frame shown.
  std::string Step(double seconds = 0.05) {
    // The clock moves before the world steps, so the frame returned already counts these seconds.
    clock_.Advance(seconds);
    world_.Step();
    return renderer_->sprite ? renderer_->sprite->name() : "none";
  }

  std::filesystem::path folder_;
  ManualClock clock_;
  World world_{"animation", clock_};
  Animator* animator_ = nullptr;
  SpriteRenderer* renderer_ = nullptr;
  EventCounter* events_ = nullptr;
  SpriteAnimator* player_ = nullptr;
};

TEST_F(SpriteAnimatorTest, ParametersChooseTheClipAndFramesFollowTime) {
  EXPECT_EQ(Step(), "Hero_0");
  animator_->SetBool("MOVING", true);
  EXPECT_EQ(Step(0.05), "Hero_0") << "entered at this frame";
  // The step that entered the walk counts its own 0.05 seconds, so the time after these three
  // steps is 0.15, 0.35 and 0.45. At 10 frames a second that gives frames 1, 3 and 4, and 4 wraps
  // to 0. Times in the middle of a frame keep rounding from tipping the result.
  EXPECT_EQ(Step(0.1), "Hero_1");
  EXPECT_EQ(Step(0.2), "Hero_3");
  EXPECT_EQ(Step(0.1), "Hero_0") << "a walk loops";
  animator_->SetBool("MOVING", false);
  EXPECT_EQ(Step(), "Hero_0");
  EXPECT_EQ(player_->state(), 0);
}

TEST_F(SpriteAnimatorTest, AClipThatEndsSendsItsEventOnceAndGivesWay) {
  Step();
  animator_->SetTrigger("start");
  animator_->SetBool("MOVING", true);  // listed after the start: it waits for the clip's end
  EXPECT_EQ(Step(), "Hero_1");
  EXPECT_FALSE(animator_->IsTriggerSet("start")) << "consumed by entering its state";
  // Two frames at 10 a second last 0.2 seconds. The clip's time is 0.15 after this step and 0.25
  // after the next, which is the step that ends it and sends the event.
  EXPECT_EQ(Step(0.1), "Hero_2");
  EXPECT_EQ(events_->disabled, 0);
  EXPECT_EQ(Step(0.1), "Hero_2") << "held at its last frame when it ends";
  EXPECT_EQ(events_->disabled, 1);
  EXPECT_EQ(Step(), "Hero_0") << "then the walk";
  EXPECT_EQ(player_->state(), 2);
  // One more step after the clip has given way shows that the event is not sent again.
  Step();
  EXPECT_EQ(events_->disabled, 1);
}

// The animator and the renderer are found once, and again when components come or go.
TEST_F(SpriteAnimatorTest, ARendererOrAnimatorThatGoesOrComesLaterIsFollowed) {
  animator_->SetBool("MOVING", true);
  EXPECT_EQ(Step(), "Hero_0");
  EXPECT_EQ(Step(0.1), "Hero_1");
  world_.Destroy(*renderer_);
  // Step would read the sprite through renderer_, which is no longer valid once the component is
  // gone, so these frames are run without looking at it.
  const auto frame = [&] {
    clock_.Advance(0.1);
    world_.Step();
  };
  frame();  // drawn on it a last time, then it goes at the end of the frame
  frame();  // nothing to show it on
  // 0.05 and three times 0.1: the state's time runs on while there is no renderer.
  EXPECT_NEAR(player_->stateTime(), 0.35f, 1e-4f);
  renderer_ = &player_->sceneObject().AddComponent<SpriteRenderer>();
  EXPECT_EQ(Step(0.2), "Hero_1") << "the walk went on: frame 5 of a loop of 4";
  world_.Destroy(*animator_);
  // The destroyed animator is still there during this step and goes at its end, so only the next
  // step runs without parameters.
  Step();
  EXPECT_EQ(Step(), "Hero_0") << "without parameters, the first state";
  EXPECT_EQ(player_->state(), 0);
}

// The kept choice is made again only when a value, the parameters, the animator
// or the controller change: after each change, one animator kept over all the
// frames is in the state that a fresh choice from the same values gives.
TEST_F(SpriteAnimatorTest, AKeptChoiceFollowsEveryChangeAFreshChoiceSees) {
  // WalkRight stands before Right because both hold when MOVING is on and LookX is 1; with MOVING
  // off, Right is left. Start plays the looping Walk here: a clip that plays once would hold its
  // state until its end, and the state could then differ from a fresh choice.
  const char* const rules = R"([
      {"name": "Idle", "clip": "Idle"},
      {"name": "Start", "clip": "Walk", "conditions": [{"parameter": "start", "mode": "If"}]},
      {"name": "WalkRight", "clip": "Walk", "conditions": [{"parameter": "MOVING", "mode": "If"},
                                                         {"parameter": "LookX", "mode": "Greater", "threshold": 0.5}]},
      {"name": "Right", "clip": "Idle", "conditions": [{"parameter": "LookX", "mode": "Greater", "threshold": 0.5}]},
      {"name": "Facing", "clip": "Idle", "conditions": [{"parameter": "MOVING", "mode": "IfNot"},
                                                      {"parameter": "LookX", "mode": "Equals", "threshold": 0}]},
      {"name": "Level", "clip": "Idle", "conditions": [{"parameter": "level", "mode": "NotEqual", "threshold": 2}]}])";
  Write("Rules", std::string(R"({"type": "AnimatorController", "states": )") + rules + "}");
  Write("Mirror", R"({"type": "AnimatorController", "states": [{"name": "Idle", "clip": "Idle"},
      {"name": "Left", "clip": "Idle", "conditions": [{"parameter": "LookX", "mode": "Less", "threshold": -0.5}]},
      {"name": "Moving", "clip": "Walk", "conditions": [{"parameter": "MOVING", "mode": "If"}]}]})");
  Resources::SetRoot(folder_);
  const auto load = [](Animator& animator, nlohmann::json list) {
    nlohmann::json parameters = {{"parameters", std::move(list)}};
    JsonFieldReader reader(parameters, "test");
    animator.Fields(reader);
  };
  const nlohmann::json declared = {{{"name", "MOVING"}, {"type", "Bool"}}, {{"name", "start"}, {"type", "Trigger"}},
                                   {{"name", "LookX"}, {"type", "Float"}}, {{"name", "level"}, {"type", "Int"}}};
  load(*animator_, declared);
  player_->controller = Resources::Load<AnimatorController>("Rules");
  ASSERT_NE(player_->controller, nullptr);
  // The same four parameters in reverse: MOVING goes from place 0 to place 3. A choice that still
  // looked values up by their old places would read the wrong ones.
  const nlohmann::json reordered = {declared[3], declared[2], declared[1], declared[0]};

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // The changes build on each other and their order matters. "The trigger consumed", for one, does
  // nothing itself and relies on the step before having used the trigger up.
  const Change changes[] = {
      {"nothing yet", [] {}},
      {"moving", [&] { animator_->SetBool("MOVING", true); }},
      {"facing right", [&] { animator_->SetFloat("LookX", 1); }},
      {"nothing", [] {}},
      {"the same value again", [&] { animator_->SetFloat("LookX", 1); }},
      {"on the threshold", [&] { animator_->SetFloat("LookX", 0.5f); }},
      {"standing", [&] { animator_->SetBool("MOVING", false); }},
      {"facing -0", [&] { animator_->SetFloat("LookX", -0.0f); }},
      {"an int", [&] { animator_->SetInteger("level", 3); }},
      {"the int back", [&] { animator_->SetInteger("level", 2); }},
      {"a float", [&] { animator_->SetFloat("LookX", 0.75f); }},
      {"not a number", [&] { animator_->SetFloat("LookX", std::nanf("")); }},
      {"a name not declared", [&] { animator_->SetFloat("LookY", 1); }},
      {"a type not declared", [&] { animator_->SetFloat("MOVING", 0); }},
      {"a trigger", [&] { animator_->SetTrigger("start"); }},
      {"the trigger consumed", [] {}},
      {"facing right again", [&] { animator_->SetFloat("LookX", 2); }},
      {"the parameters reordered", [&] { load(*animator_, reordered); }},
      {"moving after the reorder", [&] { animator_->SetBool("MOVING", true); }},
      {"another controller", [&] { player_->controller = Resources::Load<AnimatorController>("Mirror"); }},
      {"facing left", [&] { animator_->SetFloat("LookX", -1); }},
      {"the first controller back", [&] { player_->controller = Resources::Load<AnimatorController>("Rules"); }},
      {"another animator",
       [&] {
         // The old animator goes at the end of a step, so the world is stepped before the new one
         // is added. animator_ must then point to the new one, since the fresh choice and the last
         // change use it.
         world_.Destroy(*animator_);
         world_.Step();
         animator_ = &player_->sceneObject().AddComponent<Animator>();
         load(*animator_, declared);
         animator_->SetFloat("LookX", 1);
       }},
      {"parameters loaded over the same list", [&] { load(*animator_, declared); }},
  };
  for (const Change& change : changes) {
    change.apply();
    const AnimatorController& controller = *player_->controller;
    // The expected state is worked out from a new binding, and before the step: entering a state
    // consumes its trigger, so the same question asked afterwards could have another answer.
    const int fresh = controller.Choose(*animator_, controller.Bind(*animator_));
    Step();
    EXPECT_EQ(player_->state(), fresh) << change.what;
  }
}

// The sheet's four cells are named Hero_0 to Hero_3. A clip that names a ninth fails when it is
// loaded, not when it is first played.
TEST_F(SpriteAnimatorTest, ClipsThatNameMissingFramesAreRefused) {
  Write("Broken", R"({"type": "AnimationClip", "sheet": "HeroSheet", "frameNames": ["Hero_9"]})");
  Resources::SetRoot(folder_);
  EXPECT_THROW(Resources::Load<AnimationClip>("Broken"), AssetError);
}

}  // namespace
}  // namespace engine::test
