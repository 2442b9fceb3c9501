/*
 * Checks how the item and skill dictionaries are built from a folder of JSON files, what they
 * report, and what lookups give when a definition is missing, duplicated or broken. Each test
 * writes its files through TempResources first, because the first lookup builds the dictionary.
 * The log capture also has to exist before that lookup, as the reports are written during the
 * build. Items and skills have separate dictionaries over the same folder, so one file can matter
 * to both.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

#include "core/support/Extensions.h"
#include "core/definitions/MissingDefinition.h"
#include "core/items/ScriptableItem.h"
#include "core/skills/ScriptableSkill.h"
#include "engine/runtime/Log.h"
#include "tests/core/definitions/DefinitionFixture.h"

namespace kv {
namespace {

using engine::LogLevel;

// Gives the text of the exception, or "found" if the lookup succeeded, so that a comparison fails
// with a readable value. Exceptions of other types pass through to the test framework.
std::string MissingText(const std::function<void()>& lookup) {
  try {
    lookup();
  } catch (const MissingDefinition& missing) {
    return missing.what();
  }
  return "found";
}

TEST(DefinitionDictionary, KeysEveryDefinitionOfTheFolderByTheStableHashOfItsName) {
  test::TempResources resources;
  resources.Write("Items/Axe", R"({"type": "EquipmentItem"})");
  resources.Write("Items/Deep/Down/Ring", R"({"type": "ScriptableItem"})");
  resources.Write("Skills/Slash", R"({"type": "TestSkill"})");
  const auto& items = ScriptableItem::dict();
  // The EquipmentItem counts as well: a dictionary holds the kinds derived from its own type,
  // while the skill stays out.
  ASSERT_EQ(items.size(), 2u);
  // Only the last part of the path makes the key, so Ring is found three folders down while its
  // path is kept in full.
  EXPECT_EQ(items.at(Extensions::GetStableHashCode("Ring"))->path(), "Items/Deep/Down/Ring");
  // Compares addresses: Get hands out the very object that the dictionary holds.
  EXPECT_EQ(&ScriptableItem::Get(Extensions::GetStableHashCode("Axe")), items.at(Extensions::GetStableHashCode("Axe")));
  EXPECT_EQ(ScriptableSkill::dict().size(), 1u);
  EXPECT_EQ(ScriptableSkill::Find(Extensions::GetStableHashCode("Slash"))->name(), "Slash");
  EXPECT_EQ(ScriptableSkill::Find(Extensions::GetStableHashCode("Axe")), nullptr) << "items are not skills";
}

// One repeated name leaves the whole dictionary empty. The two Rings are of different kinds, which
// does not keep them apart.
TEST(DefinitionDictionary, DuplicateItemNamesAreReportedOnceAndEveryLookupThenFails) {
  test::TempResources resources;
  resources.Write("Warrior/Ring", R"({"type": "ScriptableItem"})");
  resources.Write("Archer/Ring", R"({"type": "EquipmentItem"})");
  resources.Write("Axe", R"({"type": "ScriptableItem"})");
  engine::LogCapture log;
  EXPECT_TRUE(ScriptableItem::dict().empty());
  // Axe is unique and still cannot be found, because nothing of the build is kept.
  EXPECT_EQ(ScriptableItem::Find(Extensions::GetStableHashCode("Axe")), nullptr);
  EXPECT_EQ(MissingText([] { ScriptableItem::Get(Extensions::GetStableHashCode("Ring")); }),
            "There is no ScriptableItem with hash=" + std::to_string(Extensions::GetStableHashCode("Ring")) +
                ". Make sure that all ScriptableItems are in the Resources folder so they are loaded properly.");
  // A fourth access, after dict, Find and Get. An empty dictionary must count as built, or each of
  // these would have logged the error again.
  ScriptableItem::dict();
  ASSERT_EQ(log.Count(LogLevel::Error), 1u) << "reported once, not on every lookup";
  EXPECT_EQ(log.lines().front().message,
            "Resources folder contains multiple ScriptableItems with the name Ring. If you are using subfolders like "
            "'Warrior/Ring' and 'Archer/Ring', then rename them to 'Warrior/(Warrior)Ring' and "
            "'Archer/(Archer)Ring' instead.");
}

// The second Heal is met before the second Slash, yet Slash is reported first, because A/Slash is
// the first file of either name.
TEST(DefinitionDictionary, DuplicateSkillNamesAreReportedOnceEachInOrderOfFirstAppearance) {
  test::TempResources resources;
  resources.Write("A/Slash", R"({"type": "TestSkill"})");
  resources.Write("B/Heal", R"({"type": "TestSkill"})");
  resources.Write("C/Heal", R"({"type": "TestSkill"})");
  resources.Write("D/Slash", R"({"type": "TestBuffSkill"})");
  engine::LogCapture log;
  EXPECT_THROW(ScriptableSkill::Get(Extensions::GetStableHashCode("Slash")), MissingDefinition);
  EXPECT_THROW(ScriptableSkill::Get(Extensions::GetStableHashCode("Heal")), MissingDefinition);
  // Two names give two errors, although each of the two lookups found the dictionary unusable.
  ASSERT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_EQ(log.lines()[0].message,
            "Resources folder contains multiple ScriptableSkills with the name Slash. If you are using subfolders "
            "like 'Warrior/NormalAttack' and 'Archer/NormalAttack', then rename them to "
            "'Warrior/(Warrior)NormalAttack' and 'Archer/(Archer)NormalAttack' instead.");
  // The full wording was compared above, so here the name is enough.
  EXPECT_NE(log.lines()[1].message.find("multiple ScriptableSkills with the name Heal."), std::string::npos);
}

TEST(DefinitionDictionary, TheMissingSkillTextNamesTheHash) {
  // The folder stays empty, so no hash can match. The negative value shows that the hash is
  // printed with its sign.
  test::TempResources resources;
  EXPECT_EQ(MissingText([] { ScriptableSkill::Get(-5); }),
            "There is no ScriptableSkill with hash=-5. Make sure that all ScriptableSkills are in the Resources "
            "folder so they are loaded properly.");
}

TEST(DefinitionDictionary, NamesWhoseHashesCollideAreReportedAndNotGuessedBetween) {
  test::TempResources resources;
  // The first letters differ by 1 and the second by 31 the other way, which cancels out in a hash
  // that multiplies by 31. If the two ever stopped colliding, the rest would prove nothing, so the
  // test ends here.
  ASSERT_EQ(Extensions::GetStableHashCode("Aa"), Extensions::GetStableHashCode("BB"));
  resources.Write("Aa", R"({"type": "ScriptableItem"})");
  resources.Write("BB", R"({"type": "ScriptableItem"})");
  engine::LogCapture log;
  // The lookup gives null instead of whichever of the two was loaded first.
  EXPECT_EQ(ScriptableItem::Find(Extensions::GetStableHashCode("Aa")), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "whose names share the hash"), 1u);
}

// A later build leaves out only the definition that cannot be loaded, and says
// which file and field stopped it.
TEST(DefinitionDictionary, ADefinitionThatCannotBeLoadedIsLeftOutAndTheOthersStand) {
  // Each row breaks one file in its own way: a reference to an item that is not in the folder,
  // text that ends in the middle, and a reference to a skill that is not there.
  const struct {
    const char* bad;
    const char* json;
    const char* logged;
    std::size_t times;  // once by each dictionary that meets it: a file of no known kind meets both
  } cases[] = {
      {"Bow", R"({"type": "WeaponItem", "requiredAmmo": "Ghost Arrow"})", "Bow.json: field requiredAmmo", 1},
      {"Bow", R"({"type": "WeaponItem", "maxStack": )", "Bow.json: not valid JSON", 2},
      {"Venom", R"({"type": "TestBuffSkill", "castSkillPerSecond": "Nothing"})", "Venom.json: field castSkillPerSecond",
       1},
  };
  for (const auto& c : cases) {
    // A new folder and a new capture for each row, so that both dictionaries are rebuilt and the
    // error counts start at zero.
    test::TempResources resources;
    resources.Write("Items/Axe", R"({"type": "ScriptableItem"})");
    resources.Write("Skills/Slash", R"({"type": "TestSkill"})");
    resources.Write(std::string("Bad/") + c.bad, c.json);
    engine::LogCapture log;
    // The first lookup of each dictionary builds it, so any error has been logged after these two
    // lines.
    EXPECT_NE(ScriptableItem::Find(Extensions::GetStableHashCode("Axe")), nullptr) << c.logged;
    EXPECT_NE(ScriptableSkill::Find(Extensions::GetStableHashCode("Slash")), nullptr) << c.logged;
    EXPECT_EQ(ScriptableItem::Find(Extensions::GetStableHashCode(c.bad)), nullptr) << c.logged;
    EXPECT_EQ(ScriptableSkill::Find(Extensions::GetStableHashCode(c.bad)), nullptr) << c.logged;
    // Another access after the build, which must not add to the counts below.
    ScriptableSkill::dict();
    EXPECT_EQ(log.Count(LogLevel::Error, c.logged), c.times) << c.logged;
    // Equal counts mean that each logged error is one about a definition left out, with no other
    // error beside them.
    EXPECT_EQ(log.Count(LogLevel::Error), log.Count(LogLevel::Error, "(left out of the ")) << c.logged;
  }
}

// Venom refers to nothing, and Slash, loaded on Venom's way, refers back to it:
// both go, and no Slash is kept that points at the Venom taken back.
TEST(DefinitionDictionary, ADefinitionReferringToOneThatCannotBeLoadedGoesWithIt) {
  test::TempResources resources;
  resources.Write("Skills/A/Venom",
                  R"({"type": "TestBuffSkill", "predecessor": "Slash", "castSkillPerSecond": "Nothing"})");
  resources.Write("Skills/B/Slash", R"({"type": "TestSkill", "predecessor": "Venom"})");
  // Kick names a skill whose file comes after it, so a reference also has to work when its target
  // is not loaded yet.
  resources.Write("Skills/Kick", R"({"type": "TestSkill", "predecessor": "Punch"})");
  resources.Write("Skills/Punch", R"({"type": "TestSkill"})");
  engine::LogCapture log;
  const auto& skills = ScriptableSkill::dict();
  // Only Kick and Punch are left. The test stops on another size, since Get below would throw
  // without Kick.
  ASSERT_EQ(skills.size(), 2u);
  EXPECT_EQ(ScriptableSkill::Get(Extensions::GetStableHashCode("Kick")).predecessor->name(), "Punch");
  EXPECT_EQ(log.Count(LogLevel::Error, "Slash.json: field predecessor: \"Venom\" cannot be loaded: "), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error, "Venom.json: field castSkillPerSecond"), 2u) << "on its own, and in Slash's";
}

// A dictionary belongs to the folder it was built from and must not carry entries over to the
// next.
TEST(DefinitionDictionary, RebuildsWhenTheResourcesFolderChanges) {
  {
    // The inner block ends the first folder before the second begins. Its destructor clears the
    // resources root, which would otherwise undo what the second had set.
    test::TempResources first;
    first.Write("Ring", R"({"type": "ScriptableItem"})");
    EXPECT_NE(ScriptableItem::Find(Extensions::GetStableHashCode("Ring")), nullptr);
  }
  test::TempResources second;
  second.Write("Axe", R"({"type": "ScriptableItem"})");
  // Ring was found a moment ago, so a null here shows that the old dictionary was dropped and not
  // merely extended.
  EXPECT_EQ(ScriptableItem::Find(Extensions::GetStableHashCode("Ring")), nullptr);
  EXPECT_NE(ScriptableItem::Find(Extensions::GetStableHashCode("Axe")), nullptr);
}

}  // namespace
}  // namespace kv
