/*
 * Checks what players see and hear when an entity is hit, healed or rewarded: floating numbers,
 * tilt and blink, sounds, camera shake and level-up effects. The fixture keeps pointers to the
 * server's hero and goblin and to their copies on client 0. State changes and remote calls made on
 * the server reach the copies only after a step. Many tests skip that path and call the damage
 * display directly on a copy, within the client's world scope, so its first effects can be checked
 * at once.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/support/Extensions.h"
#include "engine/presentation/Animator.h"
#include "engine/presentation/AudioSource.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/presentation/TextLabel.h"
#include "physics/Collider2D.h"
#include "player/CameraMMO2D.h"
#include "player/CurveVelocity.h"
#include "tests/core/entity/EntityWorld.h"
#include "world/Monster.h"

namespace kv {
namespace {

// The last number shown in the world.
engine::SceneObject* LastNumber(engine::World& world) {
  // Keeps the last match, which relies on newer objects coming later in the list; null when there
  // is no number.
  engine::SceneObject* last = nullptr;
  for (engine::SceneObject* object : world.objects())
    if (object->name() == "DamagePopup(Clone)") last = object;
  return last;
}

class EntityFeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    worlds.ConnectAll();
    hero_ = &worlds.AddPlayer(0, {0, 1, 0});
    goblin_ = &worlds.Spawn<Monster>(worlds.data.goblin(), {5, 1, 0});
    Player& hero = *hero_;
    Monster& goblin = *goblin_;
    for (Entity* entity : std::initializer_list<Entity*>{&hero, &goblin}) {
      entity->_stamina = {0, 0};
      entity->_healthMax = {100, 0};
      entity->health(100);
    }
    // The steps let both spawns reach client 0; without them there would be no copies to look up.
    worlds.Step(3);
    heroCopy = worlds.Copy<Player>(0, hero);
    goblinCopy = worlds.Copy<Monster>(0, goblin);
    ASSERT_TRUE(heroCopy && goblinCopy);
    ASSERT_TRUE(heroCopy->isLocalPlayer());
  }
  // A number shown on client 0 over the entity, as both damage calls show it.
  engine::SceneObject* Show(Entity& copy, int amount, DamageType kind) {
    // The call needs the client's world as the current one, since it is refused in the server's
    // world. If it shows nothing, the result is an older number or null.
    engine::World::Scope scope(worlds.clientWorld(0));
    copy.RpcOnDamageReceived(amount, kind);
    return LastNumber(worlds.clientWorld(0));
  }

  Player& hero() { return *hero_; }
  Monster& goblin() { return *goblin_; }

  test::EntityWorlds worlds;
  // The first two point into the server world, the copies into client 0's. SetUp fills all four,
  // and none is owned here.
  Player* hero_ = nullptr;
  Monster* goblin_ = nullptr;
  Player* heroCopy = nullptr;
  Monster* goblinCopy = nullptr;
};

TEST_F(EntityFeedbackTest, AHitReachesEveryObserverAsADamageNumber) {
  const int before = goblin().health();
  // A miss and a plain hit are both handled below. A critical hit would carry extra text and fail,
  // so mind this when changing the seed.
  worlds.serverWorld.random().InitState(7);
  hero().DealDamageAt(&goblin(), 30, 0, 0, false, false);
  const std::string dealt = before == goblin().health() ? "<i>Miss</i>" : std::to_string(before - goblin().health());
  worlds.Step();
  for (int client = 0; client < 2; ++client) {
    const auto numbers = worlds.Numbers(client);
    ASSERT_EQ(numbers.size(), 1u) << client;
    EXPECT_EQ(numbers[0], dealt) << client;
  }
}

TEST_F(EntityFeedbackTest, AnOwnerCallShowsItsNumberToThatConnectionOnly) {
  Entity::targetOnDamageReceived.SendTo(goblin(), worlds.serverConnection(0), 10, DamageType::Guild);
  worlds.Step();
  EXPECT_EQ(worlds.Numbers(0), (std::vector<std::string>{"10xp(guild)"}));
  // Client 1 observes the goblin too, so its empty list shows that the call was addressed to one
  // connection and not broadcast.
  EXPECT_TRUE(worlds.Numbers(1).empty());
}

TEST_F(EntityFeedbackTest, EachKindHasItsTextAndColour) {
  const engine::Color white = engine::Color::white();
  const auto byte = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) { return engine::Color::FromColor32({r, g, b, 255}); };
  const engine::Color gold = byte(217, 214, 26);
  const struct {
    int amount;
    DamageType kind;
    const char* text;
    std::optional<engine::Color> color;  // none: the template's
  } cases[] = {
      {12, DamageType::Normal, "12", std::nullopt},
      {0, DamageType::Block, "<i>Block</i>", std::nullopt},
      {50, DamageType::Crit, "50 Crit", std::nullopt},
      {0, DamageType::Miss, "<i>Miss</i>", std::nullopt},
      {12, DamageType::Heal, "12", byte(58, 241, 75)},
      {40, DamageType::Experience, "40xp", gold},
      {8, DamageType::Pet, "8", byte(210, 90, 0)},
      {3, DamageType::Honor, "3 honor", gold},
      {300, DamageType::Gold, "300gold", gold},
      {10, DamageType::Guild, "10xp(guild)", gold},
      {0, DamageType::GuildLevelUp, "Guild lvl UP!", gold},
      {5, static_cast<DamageType>(11), "template", std::nullopt},
  };
  // The last case casts a value outside the handled kinds, which leaves the template's text,
  // colour and size as they are.
  for (const auto& c : cases) {
    engine::SceneObject& number = *Show(*goblinCopy, c.amount, c.kind);
    const auto* label = number.GetComponentInChildren<engine::TextLabel>();
    EXPECT_EQ(label->text, c.text);
    EXPECT_EQ(label->color, c.color.value_or(white)) << c.text;
    EXPECT_EQ(number.transform().localScale().x, c.kind == DamageType::Crit ? 3 : 1) << c.text;
  }
}

TEST_F(EntityFeedbackTest, ANumberStartsHalfAUnitOverTheColliderAndFloatsUpwards) {
  // The collider is 2 high around y = 1: its top is at 2.
  for (int i = 0; i < 20; ++i) {
    engine::SceneObject& number = *Show(*goblinCopy, 1, DamageType::Normal);
    EXPECT_EQ(number.transform().position(), engine::Vector3(5, 2.5f, 0));
    // The end point is random, hence the repeats. It lies on the upper half of a circle of radius
    // 1 around (5, 2.75), a quarter unit above the start, so its height runs from 2.75 to 3.75.
    const engine::Vector2 end = number.GetComponent<CurveVelocity>()->endingPoint;
    EXPECT_GE(end.y, 2.75f - 1e-5f);
    EXPECT_LE(end.y, 3.75f + 1e-5f);
    EXPECT_NEAR(engine::Vector2::Distance(end, {5, 2.75f}), 1, 1e-5f);
  }
  engine::SceneObject& number = *Show(*goblinCopy, 1, DamageType::Normal);
  const engine::Vector2 end = number.GetComponent<CurveVelocity>()->endingPoint;
  worlds.StepSeconds(0.6);
  EXPECT_EQ(number.transform().position(), engine::Vector3(end.x, end.y, 0)) << "the arc ends within half a second";
}

TEST_F(EntityFeedbackTest, ANumberOverAnEntityWhoseColliderIsOffStartsOverTheEntityNotAtTheOrigin) {
  goblinCopy->collider->enabled(false);
  // The collider's top at 2 is not used now: the start is the entity's own height of 1 plus the
  // half unit.
  EXPECT_EQ(Show(*goblinCopy, 1, DamageType::Normal)->transform().position(), engine::Vector3(5, 1.5f, 0));
}

TEST_F(EntityFeedbackTest, AHitTiltsTheEntityAndBlinksItsSpriteForAMoment) {
  engine::SpriteRenderer* sprite = goblinCopy->spritEntityRO();
  ASSERT_NE(sprite, nullptr);
  Show(*goblinCopy, 4, DamageType::Normal);
  EXPECT_EQ(goblinCopy->transform().rotation(), Entity::quaterionDamage);
  EXPECT_FLOAT_EQ(sprite->material.GetFloat("_MaskAmount"), 0.7f);
  worlds.Step(2);
  EXPECT_EQ(goblinCopy->transform().rotation(), Entity::quaterionVirgin);
  // The blink must be over before the miss is shown, or a leftover mask would hide whether the
  // miss blinks.
  worlds.Step(3);
  EXPECT_FLOAT_EQ(sprite->material.GetFloat("_MaskAmount"), 0) << "three flashes in 0.3 s";
  Show(*goblinCopy, 0, DamageType::Miss);
  EXPECT_FLOAT_EQ(sprite->material.GetFloat("_MaskAmount"), 0) << "a miss does not blink";
  Show(*goblinCopy, 5, DamageType::Heal);
  EXPECT_FLOAT_EQ(sprite->material.GetFloat("_MaskAmount"), 0.7f) << "a heal blinks";
}

TEST_F(EntityFeedbackTest, TheHurtLocalPlayerHearsTheHitAndTheCameraShakesByItsMissingHealth) {
  auto& camera = worlds.clientWorld(0).CreateObject("Camera").AddComponent<CameraMMO2D>();
  hero().health(25);
  worlds.Step();
  ASSERT_EQ(heroCopy->health(), 25);
  // Emptying the list makes the counts cover only the sounds below. It is not emptied again for
  // the hero, so the coin brings the total to 2.
  heroCopy->audioSource->DrainPlayed();
  Show(*heroCopy, 50, DamageType::Crit);
  EXPECT_EQ(heroCopy->audioSource->played().size(), 1u);
  const float coeff = 1 - heroCopy->HealthPercent();  // the client's own maximum health
  ASSERT_GT(coeff, 0.5f);
  // Each axis moves by 0.01 to 0.04 times the missing share of health: with a quarter left the
  // factor is 0.75 and the range 0.0075 to 0.03.
  for (float axis : {camera.offset.x, camera.offset.y}) {
    EXPECT_GE(axis, 0.01f * coeff);
    EXPECT_LE(axis, 0.04f * coeff);
  }
  worlds.Step(3);
  EXPECT_EQ(camera.offset, engine::Vector2(0, 0)) << "three pushes 0.05 s apart";
  Show(*heroCopy, 300, DamageType::Gold);
  EXPECT_EQ(heroCopy->audioSource->played().size(), 2u) << "the coin sound";
  Show(*heroCopy, 12, DamageType::Heal);
  // The zero offset also shows that the gold before it did not push the camera.
  EXPECT_EQ(camera.offset, engine::Vector2(0, 0)) << "a heal does not shake";
  goblinCopy->audioSource->DrainPlayed();
  Show(*goblinCopy, 50, DamageType::Crit);
  EXPECT_TRUE(goblinCopy->audioSource->played().empty()) << "only the local player hears its hits";
}

TEST_F(EntityFeedbackTest, AnAdministratorHiddenEntityShowsNothing) {
  goblin().m_AdminHide = true;
  worlds.Step();
  // Null is conclusive because this client has shown no earlier number that could be returned
  // instead.
  EXPECT_EQ(Show(*goblinCopy, 5, DamageType::Normal), nullptr);
  EXPECT_EQ(goblinCopy->transform().rotation(), Entity::quaterionVirgin);
}

TEST_F(EntityFeedbackTest, ALevelUpPlaysThePlayersEffectAndStampsAnotherKindsLabel) {
  heroCopy->audioSource->DrainPlayed();
  Entity::rpcLevelUp.Send(hero());
  Entity::rpcLevelUpSkill.Send(goblin());
  worlds.Step();
  auto* effect = heroCopy->levelUpAnim.get();
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->sceneObject().activeSelf());
  EXPECT_TRUE(effect->GetComponent<engine::Animator>()->IsTriggerSet("start"));
  EXPECT_EQ(heroCopy->audioSource->played().size(), 1u);
  EXPECT_GT(goblinCopy->LastLevelUp, 0);
}

TEST_F(EntityFeedbackTest, ARemoteCallReceivedWhereNoClientRunsIsRefused) {
  engine::LogCapture log;
  engine::World::Scope scope(worlds.serverWorld);
  std::vector<std::uint8_t> arguments{5, 0, 0, 0, 0};
  engine::NetworkReader reader(arguments);
  // The call goes straight to the receiver with no network between. Refusal shows as a logged
  // error and not as an exception, so the captured log is what gets checked.
  engine::RemoteCalls::Receive(Entity::rpcOnDamageReceived.call(), goblin(), reader);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "RPC RpcOnDamageReceived called on server."));
}

}  // namespace
}  // namespace kv
