/*
 * Loads the resources folder that the game ships with and checks that it is complete: it loads
 * without errors or warnings, has an item of each creatable kind, and holds the names that the
 * code looks up. The fixture points the resources root at that folder for each test and clears it
 * afterwards, so other tests do not see it. Most checks go through the same dictionaries that the
 * game uses.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeindex>

#include "app/GameTypes.h"
#include "core/items/EquipmentItem.h"
#include "core/support/Extensions.h"
#include "core/items/Item.h"
#include "core/items/ItemSlot.h"
#include "core/items/ScriptableItem.h"
#include "core/skills/ScriptableSkill.h"
#include "engine/runtime/Log.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Resources.h"

namespace kv {
namespace {

// The sample world of the resources folder, as the game loads it.
class SampleDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    engine::Resources::SetRoot(KV_RESOURCES_DIR);
  }
  void TearDown() override { engine::Resources::SetRoot({}); }

  // Gives null for an unknown name. Inside the fixture this function hides the type of the same
  // name, which is why the tests write kv::Item for the type.
  static const ScriptableItem* Item(const std::string& name) {
    return ScriptableItem::Find(Extensions::GetStableHashCode(name));
  }
};

TEST_F(SampleDataTest, EveryAssetLoadsAndTheDictionariesBuildWithoutAnError) {
  engine::LogCapture log;
  EXPECT_GT(LoadGameResources(), 0u) << "every reference resolves";
  // LoadAll counts the definitions themselves. A repeated name would empty the dictionary, and the
  // sizes would differ.
  EXPECT_EQ(ScriptableItem::dict().size(), engine::Resources::LoadAll<ScriptableItem>().size())
      << "no duplicate names";
  EXPECT_EQ(ScriptableSkill::dict().size(), engine::Resources::LoadAll<ScriptableSkill>().size());
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning));
}

TEST_F(SampleDataTest, EveryItemKindHasADefinition) {
  std::set<const engine::TypeInfo*> present;
  for (const auto& [hash, item] : ScriptableItem::dict())
    present.insert(engine::Types::Find(std::type_index(typeid(*item))));
  const engine::TypeInfo& itemType = *engine::Types::Of<ScriptableItem>();
  for (const engine::TypeInfo* type : engine::Types::All())
    if (type->IsA(itemType) && type->create) {
      EXPECT_TRUE(present.contains(type)) << "no sample of " << type->name;
    }
}

TEST_F(SampleDataTest, TheItemsTheGameLooksUpByNameExist) {
  for (const char* name : {"Gold", "Unbind item", "Pet rename", "Pet brush", "Mount brush", "Grail of skills",
                           "HaircutTicket"})
    EXPECT_NE(Item(name), nullptr) << name;
}

TEST_F(SampleDataTest, EveryTooltipFillsAllItsPlaceholders) {
  for (const auto& [hash, definition] : ScriptableItem::dict()) {
    // Filled placeholders leave no opening brace behind, so a single one in the text gives away a
    // forgotten value.
    const std::string tip = ItemSlot(kv::Item(*definition), 1).ToolTip();
    EXPECT_EQ(tip.find('{'), std::string::npos) << definition->name() << ": " << tip;
  }
}

TEST_F(SampleDataTest, EquipmentBreaksIntoTheDiamondOfItsLevelAndGrade) {
  kv::Item helmet(*Item("Iron Helmet"));
  // With rarety 3 the expected name ends in 4, while the sword, whose rarety is left as it was
  // made, gives a name without a number.
  helmet.rarety = 3;
  // Stops here on null, since the next line reads the name through the pointer.
  ASSERT_NE(helmet.GetDiamondDestroy(true), nullptr);
  EXPECT_EQ(helmet.GetDiamondDestroy(true)->name(), "Brown Diamond 4");
  EXPECT_EQ(kv::Item(*Item("Iron Sword")).GetDiamondDestroy(false)->name(), "Blue Diamond");
  EXPECT_EQ(kv::Item(*Item("Leather Vest")).GetDiamondDestroy(false), nullptr) << "no green diamond in the sample";
}

TEST_F(SampleDataTest, TheSkillsTheGameLooksUpByNameExist) {
  for (const char* name : {"Normal Attack (Warrior)", "Normal Attack (Rogue)", "Normal Attack (Mage)", "Offender",
                           "Murderer", "Pvp Mode", "Peace Tonic", "Peace Tonic Super", "Peace Respawn", "Pet Looter"})
    EXPECT_NE(ScriptableSkill::Find(Extensions::GetStableHashCode(name)), nullptr) << name;
}

}  // namespace
}  // namespace kv
