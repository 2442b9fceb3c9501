// A forget scroll gives back every talent point the class skills took, and no more.
#include <gtest/gtest.h>

#include "core/items/ScriptableItem.h"
#include "core/support/Extensions.h"
#include "server/StandInServer.h"
#include "tests/inventory/InventoryFixture.h"
#include "tests/player/PlayerData.h"

namespace kv {
namespace {

// Follows one player through spending and regaining talent points: two class skills are set up,
// points are spent by commands from the owner's copy, and a scroll then undoes it. A skill known
// from creation starts at level 1 without having cost a point, so the reset must stop there and
// not at 0.
TEST(ResetSpellsPointsTest, ASkillKnownFromCreationGoesBackToItsFirstLevelWithItsPoints) {
  test::PlayerWorlds worlds{1, [](const test::TempResources& files) {
                              test::WriteItemRulesData(files);
                              files.Write("Skills/Test/Bash", R"({"type": "TestSkill", "maxLevel": 5,
                                  "learnDefault": true})");
                            }};
  StandInServer::InstallIn(worlds.serverWorld);
  worlds.ConnectAll();
  Player& alice = worlds.AddChampion(0, "Alice");
  test::GiveRules(alice);
  alice.className = "Warrior";
  alice.skillTemplatesWarrior = {&test::SkillNamed("Cleave"), &test::SkillNamed("Bash")};
  alice.level = 20;
  alice.talentPoint(19);
  alice.skills.Add(Skill(&test::SkillNamed("Cleave"), 0));
  alice.skills.Add(Skill(&test::SkillNamed("Bash"), 0));
  alice.inventory.Add(ItemSlot(Item(ScriptableItem::Get(Extensions::GetStableHashCode("Forget Scroll"))), 1));
  worlds.Step(2);
  // The starting level matters to the sums below: were it 0, the same upgrades would end at 2.
  ASSERT_EQ(alice.skills[1].level, 1);

  Player& own = *worlds.Copy<Player>(0, alice);
  for (int i = 0; i < 2; ++i) Player::cmdUpgradeSkill.Send(own, 1);
  Player::cmdLearnSkill.Send(own, 0);
  worlds.Step(2);
  ASSERT_EQ(alice.skills[1].level, 3);
  // Two upgrades of Bash and learning Cleave cost one point each: 19 - 3 = 16.
  ASSERT_EQ(alice.talentPoint(), 16);

  Player::cmdUseInventoryItem.Send(own, 0);
  worlds.Step(2);
  EXPECT_EQ(alice.skills[0].level, 0);
  EXPECT_EQ(alice.skills[1].level, 1) << "the two points above its first level came back";
  // 16 + 2 for Bash + 1 for Cleave. Counting Bash's free first level as paid would give 20.
  EXPECT_EQ(alice.talentPoint(), 19);
}

}  // namespace
}  // namespace kv
