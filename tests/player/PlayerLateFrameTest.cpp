// The client's late-frame step of a player: the animator's parameters from the
// synchronised state, the sprites on a mount's seat, the slots a pet lends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/skills/ScriptableSkill.h"
#include "core/support/Extensions.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/Resources.h"
#include "engine/presentation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/NetworkClient.h"
#include "player/Player.h"
#include "tests/player/PlayerWorld.h"
#include "world/Mount.h"
#include "world/Pet.h"

namespace kv {
namespace {

using engine::Vector3;

void WriteRiders(const test::TempResources& files) {
  // The sync intervals of 0 let changes go out at the next step, which the tests rely on when they
  // step only once or twice. The animator has an AURA parameter although Aura is passive, so a
  // false reading means the flag was left alone, not that it was missing.
  files.Write("Templates/Rider", R"({"type": "Template", "components": [
      {"type": "NetworkIdentity", "assetId": "0b6c2f2e-5d41-4b1a-9c3e-7a1f00e1a0e1"},
      {"type": "Player", "collider": ".", "animator": "Sprites/Base", "playerSprites": "Sprites", "syncInterval": 0},
      {"type": "PlayerSyncToOwner", "syncInterval": 0},
      {"type": "BoxCollider2D", "size": [1, 2]}],
    "children": [{"name": "Sprites", "children": [{"name": "Base", "components": [{"type": "Animator", "parameters": [
      {"name": "MOVING", "type": "Bool"}, {"name": "CASTING", "type": "Bool"}, {"name": "STUNNED", "type": "Bool"},
      {"name": "DEAD", "type": "Bool"}, {"name": "LookX", "type": "Float"}, {"name": "LookY", "type": "Float"},
      {"name": "SWING", "type": "Bool"}, {"name": "AURA", "type": "Bool"}, {"name": "SLASH", "type": "Bool"}]}]}]}]})");
  files.Write("Templates/Pony", R"({"type": "Template", "components": [
      {"type": "NetworkIdentity", "assetId": "0b6c2f2e-5d41-4b1a-9c3e-7a1f00e1a0e2"},
      {"type": "Mount", "ownerFollowOffset": "Seat", "_healthMax": {"baseValue": 80}}],
    "children": [{"name": "Seat", "position": [0, 0.5, 0]}]})");
  // Strike has no minimum level here, while Rage needs level 3, so one pet can show both a lent
  // and a withheld skill.
  files.Write("Templates/Cub", R"({"type": "Template", "components": [
      {"type": "NetworkIdentity", "assetId": "0b6c2f2e-5d41-4b1a-9c3e-7a1f00e1a0e3"},
      {"type": "Pet", "skillBonus": "Strike", "skillBonus2": "Rage", "levelMinSkillBonus2": 3}]})");
  files.Write("Skills/Swing", R"({"type": "StrikeSkill", "animName": "SWING", "castTime": {"baseValue": 1}})");
  files.Write("Skills/Aura", R"({"type": "PassiveSkill", "animName": "AURA"})");
  // SetUp does not teach Slash; it is kept for the test in which a skill is learned later.
  files.Write("Skills/Slash", R"({"type": "StrikeSkill", "animName": "SLASH", "castTime": {"baseValue": 1}})");
}

// The name must be one of the templates WriteRiders writes, since the loaded pointer is
// dereferenced directly.
const engine::Template& Named(const char* name) { return *engine::Resources::Load<engine::Template>(name); }

class PlayerLateFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each client learns the templates before connecting, so that it can build its copy when the
    // server spawns one.
    for (int i = 0; i < 2; ++i)
      for (const char* name : {"Templates/Rider", "Templates/Pony", "Templates/Cub"})
        worlds.clientWorld(i).Get<engine::NetworkClient>().RegisterPrefab(Named(name));
    worlds.ConnectAll();
    for (int i = 0; i < 2; ++i) {
      // Alice stands at the origin and Bob 4 units to the right. The mount test relies on Alice's
      // place when it compares world positions.
      engine::SceneObject& object = worlds.serverWorld.Instantiate(Named("Templates/Rider"), {i * 4.0f, 0, 0});
      Player& player = *object.GetComponent<Player>();
      // The order fixes the indices the tests use: Swing is 0 and Aura is 1. Both are added before
      // the player is handed to its connection.
      for (const char* name : {"Swing", "Aura"}) {
        Skill skill(&ScriptableSkill::Get(Extensions::GetStableHashCode(name)), 0);
        skill.level = 1;
        player.skills.Add(skill);
      }
      worlds.server().AddPlayerForConnection(*worlds.serverConnection(i), object);
      (i == 0 ? alice : bob) = &player;
    }
    worlds.Step(2);
  }
  // What client 0 shows of the server's player.
  Player& Seen(const Player& original) { return *worlds.Copy<Player>(0, original); }
  static bool Flag(const Player& player, const char* name) { return player.animator.get()->GetBool(name); }

  test::PlayerWorlds worlds{2, WriteRiders};
  Player* alice = nullptr;
  Player* bob = nullptr;
};

TEST_F(PlayerLateFrameTest, TheAnimatorShowsTheStateTheLookAndTheSkillsOthersCast) {
  // MOVING_AND_CASTING sets CASTING but leaves MOVING false, because MOVING follows actual
  // movement and these players stand still. TRADING sets none of the flags.
  const struct {
    const char* state;
    bool casting;
    bool stunned;
    bool dead;
  } cases[] = {
      {"IDLE", false, false, false},     {"CASTING", true, false, false}, {"MOVING_AND_CASTING", true, false, false},
      {"STUNNED", false, true, false},   {"DEAD", false, false, true},    {"TRADING", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    const double now = worlds.serverWorld.time().unscaledTime;
    for (Player* player : {alice, bob}) {
      // Swing is being cast, and so, in the list, is the passive Aura.
      for (int i = 0; i < 2; ++i) {
        // The skill is copied, changed and set back, so that the change passes through the list
        // and reaches the clients. An end 5 seconds ahead outlasts the steps of a case, and 0 has
        // long passed.
        Skill skill = player->skills[i];
        skill.castTimeEnd = c.casting ? now + 5 : 0;
        player->skills.Set(i, skill);
      }
    }
    worlds.Step();
    // The first step has brought the skill lists over. State and look are then written straight
    // onto the client copies, and the next step runs the late frame that turns them into animator
    // parameters.
    for (Player* player : {&Seen(*alice), &Seen(*bob)}) {
      player->_state = c.state;
      player->lookDirection = {0.6f, -0.8f};
    }
    worlds.Step();
    for (const Player* player : {&Seen(*alice), &Seen(*bob)}) {
      EXPECT_EQ(Flag(*player, "CASTING"), c.casting);
      EXPECT_EQ(Flag(*player, "STUNNED"), c.stunned);
      EXPECT_EQ(Flag(*player, "DEAD"), c.dead);
      EXPECT_FALSE(Flag(*player, "MOVING")) << "standing";
      EXPECT_FALSE(Flag(*player, "AURA")) << "a passive skill plays nothing";
      EXPECT_FLOAT_EQ(player->animator.get()->GetFloat("LookX"), 0.6f);
      EXPECT_FLOAT_EQ(player->animator.get()->GetFloat("LookY"), -0.8f);
    }
    EXPECT_EQ(Flag(Seen(*bob), "SWING"), c.casting) << "another player's cast";
    EXPECT_FALSE(Flag(Seen(*alice), "SWING")) << "the local player's input drives its own";
  }
  // This reads the server's own animator, which keeps LookX at 0 although the look direction has
  // changed.
  alice->lookDirection = {1, 0};
  worlds.Step();
  EXPECT_EQ(alice->animator.get()->GetFloat("LookX"), 0.0f) << "nothing is set where no client runs";
}

// The places found once on the animator and the list of animated skills follow
// a list loaded again, another animator and a skill learned later.
TEST_F(PlayerLateFrameTest, TheAnimatorStaysRightWhenItsListTheAnimatorOrTheSkillsChange) {
  Player& seen = Seen(*bob);
  // Loads a new parameter list into an existing animator through its own field reader, so the
  // animator object stays the same while the places of its parameters change.
  const auto load = [](engine::Animator& animator, nlohmann::json list) {
    nlohmann::json parameters = {{"parameters", std::move(list)}};
    engine::JsonFieldReader reader(parameters, "test");
    animator.Fields(reader);
  };
  // A place remembered from the template's list would now hit the wrong parameter: SWING was at 6,
  // where MOVING now stands, and LookY was at 5, now the Bool CASTING. The checks on MOVING and
  // LookY would show either mistake. STUNNED and AURA are left out, so the late frame also has to
  // cope with parameters that are absent.
  const nlohmann::json reordered = {
      {{"name", "SLASH"}, {"type", "Bool"}},  {{"name", "LookY"}, {"type", "Float"}},
      {{"name", "CASTING"}, {"type", "Float"}}, {{"name", "SWING"}, {"type", "Bool"}},
      {{"name", "LookX"}, {"type", "Float"}}, {{"name", "CASTING"}, {"type", "Bool"}},
      {{"name", "MOVING"}, {"type", "Bool"}}, {{"name", "DEAD"}, {"type", "Bool"}}};
  const auto cast = [&](int index, bool casting) {
    Skill skill = bob->skills[index];
    skill.castTimeEnd = casting ? worlds.serverWorld.time().unscaledTime + 5 : 0;
    bob->skills.Set(index, skill);
  };
  engine::Animator* other = nullptr;
  // The steps build on one another. Swing's cast from the first step lasts until the last one ends
  // it, so its flag has to survive the reloaded list, the new animator and the added skill. Slash
  // then stays on alone.
  const struct {
    const char* what;
    std::function<void()> change;
    bool swing, slash;
  } steps[] = {
      {"Swing cast", [&] { cast(0, true); }, true, false},
      {"the list loaded again in another order, CASTING under two types",
       [&] {
         load(*seen.animator.get(), reordered);
         // Only the client copy's state is changed. It still holds after the loop, where both
         // CASTING parameters are read.
         seen._state = "CASTING";
       },
       true, false},
      {"another animator",
       [&] {
         // Loaded as often as the first, in the opposite order: only its identity tells it apart.
         other = &worlds.clientWorld(0).CreateObject("Other body").AddComponent<engine::Animator>();
         load(*other, reordered);
         load(*other, std::vector<nlohmann::json>(reordered.rbegin(), reordered.rend()));
         // The new animator starts with no flags set, so SWING is true on it only if the late
         // frame finds the parameter there and writes it.
         seen.animator = other;
       },
       true, false},
      {"Slash learned while cast",
       [&] {
         Skill slash(&ScriptableSkill::Get(Extensions::GetStableHashCode("Slash")), 0);
         slash.level = 1;
         slash.castTimeEnd = worlds.serverWorld.time().unscaledTime + 5;
         bob->skills.Add(slash);
       },
       true, true},
      {"Swing's cast over", [&] { cast(0, false); }, false, true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    seen.lookDirection = {0.6f, -0.8f};
    // Two steps give a change made on the server time to reach the client and then show in its
    // late frame.
    worlds.Step(2);
    const engine::Animator& body = *seen.animator.get();
    EXPECT_EQ(Flag(seen, "SWING"), step.swing);
    EXPECT_EQ(Flag(seen, "SLASH"), step.slash);
    EXPECT_FALSE(Flag(seen, "MOVING"));
    EXPECT_FLOAT_EQ(body.GetFloat("LookX"), 0.6f);
    EXPECT_FLOAT_EQ(body.GetFloat("LookY"), -0.8f);
  }
  // A set by name writes every parameter of the name: so does the late frame.
  const engine::Animator& body = *seen.animator.get();
  // ValueAt gives a Bool as a number too, so a set flag reads 1 under either type.
  EXPECT_EQ(body.ValueAt(body.IndexOf("CASTING", engine::AnimatorParameterType::Float)), 1.0f);
  EXPECT_EQ(body.ValueAt(body.IndexOf("CASTING", engine::AnimatorParameterType::Bool)), 1.0f);
}

TEST_F(PlayerLateFrameTest, RidingSeatsTheSpritesOnTheMountAndDismountingBringsThemBack) {
  Mount& pony = worlds.Spawn<Mount>(Named("Templates/Pony"), {1, 2, 0});
  // The pony needs health above 0 to carry anyone; 80 is the maximum its template gives it.
  pony.health(80);
  // The reference holds a network id, so client 0 resolves it to its own copy of the pony. The
  // pony was spawned at {1, 2, 0}, yet the sprites are expected at {0, 0.5, 0}: the seat is
  // measured from the rider at the origin, not from the spawn point.
  alice->_activeMount = engine::NetworkObjectRef(pony.netId());
  worlds.Step(2);
  Player& seen = Seen(*alice);
  engine::Transform& sprites = *seen.playerSprites.get();
  // The seat lies half a unit above the mount: so do the sprites above the rider.
  EXPECT_EQ(sprites.position(), (Vector3{0, 0.5f, 0}));
  // The reference to the pony stays set, so the death alone has to bring the sprites back.
  pony.health(0);
  worlds.Step(2);
  EXPECT_EQ(sprites.position(), (Vector3{0, 0, 0})) << "a dead mount carries no one";
  EXPECT_EQ(alice->playerSprites.get()->localPosition(), (Vector3{0, 0, 0})) << "the server moves nothing";
}

TEST_F(PlayerLateFrameTest, APetLendsItsSkillsToSlotsFiveAndSixFromItsLevels) {
  Player& seen = Seen(*alice);
  // The marker text is written on the client copy to show that the late frame clears both slots
  // when there is no pet, rather than leaving them as they were.
  seen.skillbar[5].reference = "Kept";
  seen.skillbar[6].reference = "Kept";
  worlds.Step();
  EXPECT_EQ(seen.skillbar[5].reference, "") << "no pet lends nothing";
  EXPECT_EQ(seen.skillbar[6].reference, "");

  Pet& cub = worlds.Spawn<Pet>(Named("Templates/Cub"));
  alice->_activePet = engine::NetworkObjectRef(cub.netId());
  worlds.Step(2);
  EXPECT_EQ(seen.skillbar[5].reference, "Strike");
  EXPECT_EQ(seen.skillbar[6].reference, "") << "below the second skill's level";
  // The minimum is inclusive: Rage appears at exactly level 3. The level is changed on the server
  // and has to reach the client's copy of the pet first.
  cub.level = 3;
  worlds.Step(2);
  EXPECT_EQ(seen.skillbar[6].reference, "Rage");
  // An empty reference ends the loan, and both slots are cleared although the pet itself still
  // exists.
  alice->_activePet = engine::NetworkObjectRef();
  worlds.Step(2);
  EXPECT_EQ(seen.skillbar[5].reference, "");
  EXPECT_EQ(seen.skillbar[6].reference, "");
}

}  // namespace
}  // namespace kv
