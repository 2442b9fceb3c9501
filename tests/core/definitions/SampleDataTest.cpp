#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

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

namespace fs = std::filesystem;
using nlohmann::json;

// The sample world of the resources folder, as the game loads it.
class SampleDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    engine::Resources::SetRoot(KV_RESOURCES_DIR);
  }
  void TearDown() override { engine::Resources::SetRoot({}); }

  static const ScriptableItem* Item(const std::string& name) {
    return ScriptableItem::Find(Extensions::GetStableHashCode(name));
  }
};

TEST_F(SampleDataTest, EveryAssetLoadsAndTheDictionariesBuildWithoutAnError) {
  engine::LogCapture log;
  EXPECT_GT(LoadGameResources(), 0u) << "every reference resolves";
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
    const std::string tip = ItemSlot(kv::Item(*definition), 1).ToolTip();
    EXPECT_EQ(tip.find('{'), std::string::npos) << definition->name() << ": " << tip;
  }
}

TEST_F(SampleDataTest, EquipmentBreaksIntoTheDiamondOfItsLevelAndGrade) {
  kv::Item helmet(*Item("Iron Helmet"));
  helmet.rarety = 3;
  ASSERT_NE(helmet.GetDiamondDestroy(true), nullptr);
  EXPECT_EQ(helmet.GetDiamondDestroy(true)->name(), "Brown Diamond 4");
  EXPECT_EQ(kv::Item(*Item("Iron Sword")).GetDiamondDestroy(false)->name(), "Blue Diamond");
  EXPECT_EQ(kv::Item(*Item("Leather Vest")).GetDiamondDestroy(false), nullptr) << "no green diamond in the sample";
}

// Data of the kinds whose classes are still to come lies in Pending/ as
// .pending files (the folder would refuse .json files of unknown types).
struct PendingFile {
  std::string name;
  std::string folder;  // "Items" or "Skills"
  json document;
};

std::vector<PendingFile> PendingFiles() {
  std::vector<PendingFile> files;
  const fs::path root = fs::path(KV_RESOURCES_DIR) / "Pending";
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".pending") continue;
    std::ifstream in(entry.path());
    const fs::path relative = fs::relative(entry.path(), root);
    files.push_back({entry.path().stem().string(), relative.begin()->string(), json::parse(in, nullptr, false)});
  }
  return files;
}

TEST_F(SampleDataTest, PendingDataCoversEveryKindStillToComeAndMovesWhenItsClassArrives) {
  const std::set<std::string> expected{
      "PotionItem", "LaunchSpellItem", "ResetAttributePoint", "ResetSpellsPoints", "UpgradeSkillItem",
      "GroundBuildItem", "MonsterScrollItem", "WarpItem", "SummonObjectItem", "LootBoxItem", "LearnEmojiItem",
      "LearnTitleItem", "PlayerGradeItem", "MoneyItem"};
  std::set<std::string> kinds;
  for (const PendingFile& file : PendingFiles()) {
    ASSERT_TRUE(file.document.is_object() && file.document.contains("type")) << file.name;
    const std::string kind = file.document["type"].get<std::string>();
    kinds.insert(kind);
    EXPECT_EQ(engine::Types::Find(kind), nullptr)
        << kind << " exists now: move " << file.name << " to " << file.folder << "/ as a .json file";
  }
  EXPECT_EQ(kinds, expected);
}

TEST_F(SampleDataTest, PendingDataNamesClassSkillsStatusesAndOnlyDefinitionsThatExist) {
  const std::vector<PendingFile> pending = PendingFiles();
  std::map<std::string, std::set<std::string>> namesByFolder;
  for (const auto& [hash, item] : ScriptableItem::dict()) namesByFolder["Items"].insert(item->name());
  for (const auto& [hash, skill] : ScriptableSkill::dict()) namesByFolder["Skills"].insert(skill->name());
  for (const PendingFile& file : pending)
    EXPECT_TRUE(namesByFolder[file.folder].insert(file.name).second) << "two definitions named " << file.name;

  for (const char* name : {"Normal Attack (Warrior)", "Normal Attack (Rogue)", "Normal Attack (Mage)", "Offender",
                           "Murderer", "Pvp Mode", "Peace Tonic", "Peace Tonic Super", "Peace Respawn", "Pet Looter"})
    EXPECT_TRUE(namesByFolder["Skills"].contains(name)) << name;

  const std::map<std::string, std::string> references{
      {"predecessor", "Skills"}, {"castSkillPerSecond", "Skills"}, {"applyBuffOnTarget", "Skills"},
      {"skill", "Skills"},       {"buff", "Skills"},                {"BuffOnEveryOneServer", "Skills"},
      {"buffOnGuild", "Skills"}, {"item", "Items"}};
  const std::function<void(const std::string&, const json&)> check = [&](const std::string& owner, const json& value) {
    if (value.is_array()) {
      for (const json& element : value) check(owner, element);
      return;
    }
    if (!value.is_object()) return;
    for (const auto& [key, field] : value.items()) {
      if (auto reference = references.find(key); reference != references.end() && field.is_string()) {
        EXPECT_TRUE(namesByFolder[reference->second].contains(field.get<std::string>()))
            << owner << "." << key << " names " << field;
      } else if (key == "image") {
        EXPECT_TRUE(fs::exists(fs::path(KV_RESOURCES_DIR) / (field.get<std::string>() + ".png"))) << owner;
      } else {
        check(owner, field);
      }
    }
  };
  for (const PendingFile& file : pending) check(file.name, file.document);
}

}  // namespace
}  // namespace kv
