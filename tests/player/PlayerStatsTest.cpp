#include <gtest/gtest.h>

#include <cstdint>

#include "core/items/Item.h"
#include "core/items/ItemSlot.h"
#include "core/items/ScriptableItem.h"
#include "core/support/Extensions.h"
#include "net/NetworkTime.h"
#include "player/Player.h"
#include "tests/core/entity/EntityWorld.h"
#include "tests/player/PlayerData.h"
#include "world/Mount.h"

namespace kv {
namespace {

class PlayerStatsTest : public ::testing::Test {
 protected:
  void AddBuff(Entity& entity, const char* name) {
    entity.AddOrRefreshBuff(Buff(0u, test::BuffNamed(name), 1, server.world.Get<engine::NetworkTime>().time()));
  }

  test::ServerOnlyWorld server{test::WritePlayerData};
};

TEST_F(PlayerStatsTest, AttributePointsEquipmentBuffsAndTrainingMakeTheStats) {
  Player& player = server.Make<Player>();
  player._healthMax = {1000, 0};
  player._manaMax = {500, 0};
  player._stamina = {1, 0};
  player._strenght = {5, 0};
  player._defense = {6, 0};
  player._agility = {7, 0};
  player._damage = {10, 0};
  player._blockChance = {0.5f, 0};
  player._criticalChance = {0.25f, 0};
  player.strengthBase = 10;
  player.intelligenceBase = 20;
  player.defenseBase = 4;
  player.agilityBase = 3;
  player.staminaBase = 2;
  const Item helm(ScriptableItem::Get(Extensions::GetStableHashCode("Helm")));
  player.equipment.Add(ItemSlot(helm, 1));
  player.equipment.Add(ItemSlot(helm, 0));  // an empty slot still holding a record gives nothing
  player.skillLevelList().Add(10);          // Sword
  AddBuff(player, "Fury");

  EXPECT_EQ(player.stamina(), 2 + 1 + 1);
  EXPECT_EQ(player.healthMax(), 100 + 20 + (1000 + 4 * 10));    // a tenth of the table per 10 strength points
  EXPECT_EQ(player.manaMax(), 100 + 10 + 500);
  EXPECT_EQ(player.strength(), 27);                              // 1.3 * ((10 + 5) + 1.5 * 4) = 27.3
  EXPECT_EQ(player.damage(), 10 + 27 + 3);
  EXPECT_EQ(player.defense(), 6 + 7);                            // 6 + 1.0 * (4 + 1.5 * 2)
  EXPECT_EQ(player.agility(), 3 + 1 + 7);
  EXPECT_FLOAT_EQ(player.blockChance(), 0.25f + 0.5f);
  EXPECT_FLOAT_EQ(player.criticalChance(), 0.125f + 0.25f);
  EXPECT_FLOAT_EQ(player.bonusSkill(ExperienceType::Sword), 1.3f);
  EXPECT_EQ(player.hitChanceCoef(), 1.0f);
  EXPECT_EQ(player.dodgeChanceCoef(), 1.0f);
}

// The maxima are read by every movement report and recovery tick and kept
// between changes: each change they come from, made after they were read, gives
// what a player that never read them has.
TEST_F(PlayerStatsTest, TheMaximaFollowEachChangeMadeAfterTheyWereRead) {
  const Item helm(ScriptableItem::Get(Extensions::GetStableHashCode("Helm")));
  using Stat = std::int32_t (Player::*)() const;
  const Stat health = &Player::healthMax;
  const Stat mana = &Player::manaMax;
  const struct {
    const char* name;
    Stat stat;
    void (*change)(Player&, const Item&);
  } cases[] = {
      {"a level up", health, [](Player& p, const Item&) { p.level = 4; }},
      {"a strength point", health, [](Player& p, const Item&) { p.strengthBase = 10; }},
      {"a stamina point", health, [](Player& p, const Item&) { p.staminaBase = 2; }},
      {"the helm taken off", health, [](Player& p, const Item& h) { p.equipment.Set(0, ItemSlot(h, 0)); }},
      {"a passive learned", health,
       [](Player& p, const Item&) {
         Skill learned(&test::SkillNamed("Toughness"), 0);
         learned.level = 1;
         p.skills.Add(learned);
       }},
      {"its table edited below nothing", health, [](Player& p, const Item&) { p._healthMax = {-1000, 10}; }},
      {"the stamina table edited", health, [](Player& p, const Item&) { p._stamina.bonusPerLevel = 3; }},
      {"a level up", mana, [](Player& p, const Item&) { p.level = 4; }},
      {"an intelligence point", mana, [](Player& p, const Item&) { p.intelligenceBase = 10; }},
      {"the helm taken off", mana, [](Player& p, const Item& h) { p.equipment.Set(0, ItemSlot(h, 0)); }},
      {"its table edited below nothing", mana, [](Player& p, const Item&) { p._manaMax = {-1000, 10}; }},
  };
  const auto make = [&] {
    Player& player = server.Make<Player>(2);
    player._healthMax = {100, 10};
    player._manaMax = {100, 10};
    player._stamina = {1, 1};
    player.equipment.Add(ItemSlot(helm, 1));
    player._health = 1'000'000;  // not read through the maxima
    player._mana = 1'000'000;
    return &player;
  };
  for (const auto& c : cases) {
    Player& read = *make();
    const std::int32_t before = (read.*c.stat)();
    c.change(read, helm);
    Player& fresh = *make();
    c.change(fresh, helm);
    const std::int32_t now = (fresh.*c.stat)();
    EXPECT_NE(now, before) << c.name << ": the case changes nothing";
    EXPECT_EQ((read.*c.stat)(), now) << c.name;
    const std::int32_t current = c.stat == health ? read.health() : read.mana();
    EXPECT_EQ(current > 0, now > 0) << c.name << ": the current value reads the new maximum";
  }
}

TEST_F(PlayerStatsTest, OnlyALivingMountCarriesItsRider) {
  Player& rider = server.Make<Player>();
  rider._speed = {3, 0};
  Mount& mount = server.Make<Mount>();
  mount._speed = {7, 0};
  mount._healthMax = {10, 0};
  rider._activeMount = engine::NetworkObjectRef(mount.netId());
  mount.health(10);
  EXPECT_EQ(rider.speed(), 7.0f);
  mount.health(0);
  EXPECT_EQ(rider.speed(), 3.0f);
}

TEST_F(PlayerStatsTest, EachAttributeCommandSpendsOnePointOfTheLevelsWhileAlive) {
  using Base = engine::SyncVar<std::int32_t> Player::*;
  const struct {
    void (Player::*command)();
    Base base;
  } cases[] = {
      {&Player::CmdIncreaseStrength, &Player::strengthBase},   {&Player::CmdIncreaseIntelligence, &Player::intelligenceBase},
      {&Player::CmdIncreaseDefense, &Player::defenseBase},     {&Player::CmdIncreaseStamina, &Player::staminaBase},
      {&Player::CmdIncreaseAgility, &Player::agilityBase},
  };
  for (const auto& c : cases) {
    Player& player = server.Make<Player>();
    EXPECT_EQ(player.AttributesSpendable(), 1);
    (player.*c.command)();
    (player.*c.command)();  // no point left
    EXPECT_EQ(player.*c.base, 1);
    EXPECT_EQ(player.AttributesSpendable(), 0);

    Player& dead = server.Make<Player>(3);
    dead.health(0);
    (dead.*c.command)();
    EXPECT_EQ(dead.*c.base, 0);
    EXPECT_EQ(dead.AttributesSpendable(), 3);
  }
}

}  // namespace
}  // namespace kv
