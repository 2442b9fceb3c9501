/*
 * Feeds keys, axes and a joystick to one client and checks the resulting movement, targets and
 * skill use, then tests the rules that accept or refuse a call's arguments. Input is set on client
 * 0 and takes effect when the worlds step, after which the tests read either the client's own
 * player or the server's. World scopes select the world in which direct calls run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/skills/ScriptableSkill.h"
#include "core/support/Extensions.h"
#include "core/support/Utils.h"
#include "engine/input/Input.h"
#include "engine/runtime/Log.h"
#include "net/NetworkServer.h"
#include "player/input/LocalPlayer.h"
#include "player/remote/CallRules.h"
#include "tests/player/MovementWorld.h"
#include "ui/widgets/InputField.h"
#include "world/Monster.h"

namespace kv::test {
namespace {

using engine::KeyCode;
using engine::Vector2;

class InputTest : public TwoWalkersTest {
 protected:
  engine::Input& Keys() { return worlds.clientWorld(0).input(); }
  // Presses the key for one frame of every world.
  void Press(KeyCode key) {
    // The second step lets the client see the key released, so the next Press counts as a new one.
    Keys().SetKey(key, true);
    worlds.Step();
    Keys().SetKey(key, false);
    worlds.Step();
  }
  // Alice learns Jab, targets the goblin 6 units away and uses it from her client.
  int JabAt(Monster& goblin) {
    int jab = 0;
    {
      // Learning and targeting happen in the server's world, and the two steps then carry the
      // skill and target to the client, which needs both before TryUseSkill. The scope closes
      // before the steps and a client scope opens after them. The returned index is the skill's
      // place at the end of the list.
      engine::World::Scope scope(worlds.serverWorld);
      Skill skill(&ScriptableSkill::Get(Extensions::GetStableHashCode("Jab")), 0);
      skill.level = 1;
      alice->skills.Add(skill);
      jab = static_cast<int>(alice->skills.size()) - 1;
      alice->target(&goblin);
    }
    worlds.Step(2);
    engine::World::Scope scope(worlds.clientWorld(0));
    Own().TryUseSkill(jab);
    return jab;
  }
};

TEST_F(InputTest, KeysAndTheJoystickSetTheVelocityUnlessATextInputHasTheFocus) {
  struct Case {
    const char* name;
    Vector2 axes;
    Vector2 joystick;
    bool typing;
    Vector2 velocity;
  };
  // Full speed is 3.5. Axes of {1, 1} are longer than 1 and are cut to that length, giving about
  // 2.47 each way; {0.6, 0.6} has length 0.85 and is only scaled, 0.6 * 3.5 = 2.1.
  const float diagonal = 3.5f / std::sqrt(2.0f);
  const Case cases[] = {
      {"right", {1, 0}, {}, false, {3.5f, 0}},
      {"diagonal keys are normalised", {1, 1}, {}, false, {diagonal, diagonal}},
      {"a short push is kept", {0.6f, 0.6f}, {}, false, {2.1f, 2.1f}},
      {"the joystick wins", {1, 0}, {0, -1}, false, {0, -3.5f}},
      {"typing moves nothing", {1, 0}, {}, true, {0, 0}},
  };
  engine::World& client = worlds.clientWorld(0);
  ui::InputField* chat = nullptr;
  {
    engine::World::Scope scope(client);
    chat = &client.CreateObject("Chat").AddComponent<ui::InputField>();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      engine::World::Scope scope(client);
      // Clears the movement left by the previous case, so each velocity comes from its own input.
      Extensions::ResetMovement(&MovementWorlds::Agent(Own()));
      if (c.typing) chat->ActivateInputField();
      else chat->DeactivateInputField();
    }
    client.Get<LocalPlayer>().joystick = c.joystick;
    Keys().SetAxis("Horizontal", c.axes.x);
    Keys().SetAxis("Vertical", c.axes.y);
    worlds.Step();
    const Vector2 velocity = MovementWorlds::Agent(Own()).velocity();
    EXPECT_NEAR(velocity.x, c.velocity.x, 1e-4f);
    EXPECT_NEAR(velocity.y, c.velocity.y, 1e-4f);
  }
}

TEST_F(InputTest, TheTargetKeyPicksTheNearestLivingMonsterWhateverItsDistance) {
  Monster& dead = worlds.Spawn<Monster>(worlds.data.goblin(), {6, 5, 0});
  Monster& far = worlds.Spawn<Monster>(worlds.data.goblin(), {30, 15, 0});
  Monster& near = worlds.Spawn<Monster>(worlds.data.goblin(), {5, 9, 0});
  dead.health(0);
  worlds.Step(2);
  Press(KeyCode::Tab);
  EXPECT_EQ(alice->target(), &near);
  {
    engine::World::Scope scope(worlds.serverWorld);
    near.health(0);
  }
  worlds.Step();
  Press(KeyCode::Tab);
  EXPECT_EQ(alice->target(), &far);
}

TEST_F(InputTest, ASkillOutOfRangeIsWalkedIntoRangeThenUsed) {
  Monster& goblin = worlds.Spawn<Monster>(worlds.data.goblin(), {12, 5, 0});
  const int jab = JabAt(goblin);
  EXPECT_EQ(Own().useSkillWhenCloser, jab);
  // The loop ends as soon as the server has taken up the skill, and 60 frames bound the walk. The
  // distance checked afterwards is between the colliders' edges, not their centres, with 0.05 of
  // slack on 0.8.
  for (int f = 0; f < 60 && alice->currentSkill != jab; ++f) worlds.Step();
  EXPECT_EQ(alice->currentSkill, jab);
  EXPECT_EQ(Own().useSkillWhenCloser, -1);
  const engine::Collider2D& reached = *worlds.Copy<Monster>(0, goblin)->collider.get();
  EXPECT_LE(Utils::ClosestDistance(*Own().collider.get(), reached), 0.8f + 0.05f);
}

TEST_F(InputTest, MovingOnTheWayGivesUpTheApproach) {
  JabAt(worlds.Spawn<Monster>(worlds.data.goblin(), {12, 5, 0}));
  worlds.Step(3);
  // One frame of movement is enough to drop the waiting skill. The 40 idle frames that follow show
  // that the approach does not resume once the key is released.
  Keys().SetAxis("Vertical", 1);
  worlds.Step();
  Keys().SetAxis("Vertical", 0);
  worlds.Step(40);
  EXPECT_EQ(Own().useSkillWhenCloser, -1);
  EXPECT_EQ(alice->currentSkill, -1);
}

TEST_F(InputTest, SkillUseChecksItsIndexAndWaitsForACast) {
  engine::World::Scope scope(worlds.clientWorld(0));
  engine::LogCapture log;
  // The skill list has not come yet.
  for (int index : {0, -1, 7}) Own().TryUseSkill(index);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no skill"), 3u);
  EXPECT_EQ(Own().useSkillWhenCloser, -1);
  // During a cast the index is only put aside in pendingSkill, even though the list is still empty
  // here.
  Own()._state = "CASTING";
  Own().TryUseSkill(3);
  EXPECT_EQ(Own().pendingSkill, 3);
}

TEST_F(InputTest, AnUnknownStateIsLoggedOncePerPlayerAndState) {
  engine::LogCapture log;
  alice->_state = "FLYING";
  // Five frames in the same state give one error; a new state gives one of its own.
  worlds.Step(5);
  alice->_state = "SWIMMING";
  worlds.Step(5);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "invalid state:FLYING"), 1u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "invalid state:SWIMMING"), 1u);
}

TEST_F(InputTest, ATargetMustBeObservedByThePlayersConnection) {
  engine::World::Scope scope(worlds.serverWorld);
  // An object the server never showed to Alice's client.
  engine::SceneObject& hidden = worlds.serverWorld.CreateObject("hidden");
  auto& identity = hidden.AddComponent<engine::NetworkIdentity>();
  EXPECT_EQ(call_rules::Observed::Refusal(*alice, nullptr), "");
  EXPECT_EQ(call_rules::Observed::Refusal(*alice, &bob->netIdentity()), "");
  EXPECT_NE(call_rules::Observed::Refusal(*alice, &identity), "");
}

TEST_F(InputTest, ALookDirectionMustBeFiniteAndOfLengthOne) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    Vector2 direction;
    bool accepted;
  };
  // The length has some tolerance: {1, 0.2} measures about 1.02 and passes, while 0, 0.5 and 300
  // are refused. An empty refusal means the direction is accepted.
  for (const Case c : {Case{{0, 1}, true}, Case{{1, 0.2f}, true}, Case{{inf, 0}, false}, Case{{0, 0}, false},
                       Case{{300, 0}, false}, Case{{0.5f, 0}, false}}) {
    SCOPED_TRACE(c.direction.x);
    EXPECT_EQ(call_rules::Direction::Refusal(*alice, c.direction).empty(), c.accepted);
  }
}

}  // namespace
}  // namespace kv::test
