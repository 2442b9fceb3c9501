/*
 * Checks item definitions apart from any world: tooltip text, prices, cooldown category, and the
 * rules that derive stats and names from equipment fields. Most tests build the item in code and
 * set its fields directly; only the price correction loads files, because it happens on loading.
 * Larger rules are tables of cases, chosen at ties, limits and rounding edges, with a fresh item
 * for each row.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/items/EquipmentItem.h"
#include "core/items/ScriptableItem.h"
#include "core/items/UsableItem.h"
#include "core/items/WeaponItem.h"
#include "engine/runtime/Log.h"
#include "tests/core/definitions/DefinitionFixture.h"

namespace kv {
namespace {

// An item made in code has no asset name, so tests that show or fall back on the name give it one
// here, with a matching path.
void Name(engine::Asset& definition, const std::string& name) {
  engine::Resources::Describe(definition, name, "Items/" + name);
}

TEST(ScriptableItemToolTip, FillsTheNameInItsColourTheFlagsAndThePrices) {
  ScriptableItem item;
  Name(item, "Ruby");
  // Each channel is scaled to 255 and written as two hex digits: 1 gives FF, and 0.5 gives 127.5,
  // rounded up to 80.
  item.color = {1, 0.5f, 0, 1};
  item.sellable = true;
  item.destroyable = true;
  item.buyPrice = 1200;
  item.sellPrice = 300;
  // The name stands twice to show that every occurrence is replaced. Tradable was not set, so it
  // reads No.
  item.toolTip = "{NAME} {NAME}|{DESTROYABLE}|{SELLABLE}|{TRADABLE}|{BUYPRICE}|{SELLPRICE}|{MINLEVEL}";
  // A plain item leaves the placeholders of the kinds below it as written.
  EXPECT_EQ(item.ToolTip(),
            "<color=#FF8000FF>Ruby</color> <color=#FF8000FF>Ruby</color>|Yes|Yes|No|1200|300|{MINLEVEL}");
  item.toolTip = "no placeholders";
  // Text without placeholders must come through unchanged.
  EXPECT_EQ(item.ToolTip(), "no placeholders");
}

TEST(EquipmentItemToolTip, AddsEachLevelsPlaceholders) {
  // Declared before the bow, which later holds a plain pointer to it, so the ammunition outlives
  // its user.
  AmmoItem ammo;
  Name(ammo, "Arrow");
  WeaponItem bow;
  Name(bow, "Bow");
  bow.toolTip =
      "{NAME}|{MINLEVEL}|{CATEGORY}|{DAMAGEBONUS}|{DEFENSEBONUS}|{HEALTHBONUS}|{MANABONUS}|{BLOCKCHANCEBONUS}|"
      "{CRITICALCHANCEBONUS}|{REQUIREDAMMO}";
  bow.minLevel = 12;
  bow.category = "Weapon";
  bow.damageBonus = 7;
  bow.defenseBonus = -2;
  bow.healthBonus = 30;
  bow.manaBonus = 4;
  // 0.025 * 100 is exactly 2.5 in single precision (halves to even: 2); widened first it would give 3.
  bow.blockChanceBonus = 0.025f;
  bow.criticalChanceBonus = 0.05f;
  // The colour was not set, and its default is all zeros, alpha included. Chances are shown as
  // whole percentages, so 0.05 becomes 5, and a negative bonus keeps its sign.
  EXPECT_EQ(bow.ToolTip(), "<color=#00000000>Bow</color>|12|Weapon|7|-2|30|4|2|5|{REQUIREDAMMO}")
      << "without ammunition the placeholder stays";
  bow.requiredAmmo = &ammo;
  EXPECT_EQ(bow.ToolTip(), "<color=#00000000>Bow</color>|12|Weapon|7|-2|30|4|2|5|Arrow");
}

TEST(ScriptableItem, BuyPriceRealIsHalfAgainAtADevilMerchantInSinglePrecision) {
  // The devil price is the price times 1.5 with the fraction dropped: 101 gives 151.5, so 151.
  // 16,777,217 first becomes 16,777,216 as a float, then 25,165,824. For 3,000,000,000 the product
  // 4,500,000,000 falls halfway between two floats 512 apart and goes to the even one,
  // 4,499,999,744. Without the devil the integer is returned untouched.
  const struct {
    std::int64_t buyPrice;
    bool devil;
    std::int64_t expected;
  } cases[] = {
      {101, false, 101},
      {101, true, 151},
      {0, true, 0},
      // 2^24 + 1 has no single-precision form.
      {16'777'217, true, 25'165'824},
      // Beyond 32 bits the price is not wrapped.
      {3'000'000'000, true, 4'499'999'744},
      {3'000'000'000, false, 3'000'000'000},
  };
  for (const auto& c : cases) {
    ScriptableItem item;
    item.buyPrice = c.buyPrice;
    EXPECT_EQ(item.buyPriceReal(c.devil), c.expected) << c.buyPrice << (c.devil ? " devil" : "");
  }
}

TEST(ScriptableItem, ASellValueAboveTheBuyPriceIsLoweredToItWithAWarning) {
  test::TempResources resources;
  resources.Write("Items/Cheap", R"({"type": "ScriptableItem", "buyPrice": 300, "sellPrice": 500})");
  resources.Write("Items/Fair", R"({"type": "ScriptableItem", "buyPrice": 300, "sellPrice": 100})");
  // Capturing starts before the first load, because the warning is logged while the definition
  // loads.
  engine::LogCapture log;
  EXPECT_EQ(engine::Resources::Load<ScriptableItem>("Items/Cheap")->sellPrice, 300);
  EXPECT_EQ(engine::Resources::Load<ScriptableItem>("Items/Fair")->sellPrice, 100);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Items/Cheap"), 1u);
  // With one warning in total, and that one naming Cheap, the fair item must have loaded silently.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST(UsableItem, CooldownCategoryFallsBackToTheItemsOwnName) {
  UsableItem potion;
  Name(potion, "Small Potion");
  // Spaces, tabs and line breaks count as blank, not just an empty string.
  for (const char* blank : {"", "   ", "\t\n"}) {
    potion._cooldownCategory = blank;
    EXPECT_EQ(potion.cooldownCategory(), "Small Potion");
  }
  potion._cooldownCategory = "Potions";
  EXPECT_EQ(potion.cooldownCategory(), "Potions");
}

// The brace lists in the tables below depend on this field order, which is also the order in which
// ties are settled.
struct Bonuses {
  std::int32_t defense, agility, strenght, stamina;
};

void SetBonuses(EquipmentItem& item, Bonuses b) {
  item.defenseBonus = b.defense;
  item.agilityBonus = b.agility;
  item.strenghtBonus = b.strenght;
  item.staminaBonus = b.stamina;
}

TEST(EquipmentItem, TheLargestBonusIsTheMaximumStatWithTiesInDefenceAgilityStrengthOrder) {
  // Among equal bonuses the earliest field wins: {1, 5, 5, 5} is agility. All zeros still give
  // defence, and with negatives the highest wins, so {-3, -2, -1, 0} is stamina.
  const struct {
    Bonuses bonuses;
    const char* expected;
  } cases[] = {
      {{5, 5, 5, 5}, "defense"},  {{1, 5, 5, 5}, "agility"}, {{1, 2, 5, 5}, "strenght"},
      {{1, 2, 3, 5}, "stamina"},  {{0, 0, 0, 0}, "defense"}, {{-3, -2, -1, 0}, "stamina"},
  };
  for (const auto& c : cases) {
    EquipmentItem item;
    SetBonuses(item, c.bonuses);
    // The names of all true answers are joined, so one comparison catches both faults: two maxima
    // would give a longer word, none an empty one.
    const std::string found = std::string(item.isDefenseMaxStat() ? "defense" : "") +
                              (item.isAgilityMaxStat() ? "agility" : "") +
                              (item.isStrenghtMaxStat() ? "strenght" : "") + (item.isStaminaMaxStat() ? "stamina" : "");
    EXPECT_EQ(found, c.expected) << "exactly one is the maximum";
  }
}

TEST(EquipmentItem, RarityAddsToTheStatFedByTheMaximumAndModeRotatesTheSources) {
  // The addition is rarety * max(1, total / 5) and goes to the largest source. For four fives the
  // total is 20, so rarety 1 adds 4, and the tie gives it to defence: 9. In mode 1 it moves with
  // its source: 10 defence plus 6 appears as 16 strength. Rarety 0 adds nothing.
  const struct {
    Bonuses bonuses;
    std::uint8_t rarety, mode;
    Bonuses expected;  // as shown: defence, agility, strength, stamina
  } cases[] = {
      // Total 15: 2 * max(1, 3) = 6 on the defence field.
      {{10, 0, 5, 0}, 2, 0, {16, 0, 5, 0}},
      // Mode 1: defence shows stamina, agility strength, strength defence, stamina agility.
      {{10, 0, 5, 0}, 2, 1, {0, 5, 16, 0}},
      {{5, 5, 5, 5}, 1, 0, {9, 5, 5, 5}},
      {{5, 5, 5, 5}, 1, 1, {5, 5, 9, 5}},
      // Total 3: max(1, 0.6) = 1.
      {{0, 3, 0, 0}, 4, 0, {0, 7, 0, 0}},
      {{0, 3, 0, 0}, 4, 1, {0, 0, 0, 7}},
      {{10, 0, 5, 0}, 0, 0, {10, 0, 5, 0}},
      {{0, 0, 0, 0}, 4, 0, {0, 0, 0, 0}},
      {{0, 0, 0, 0}, 4, 1, {0, 0, 0, 0}},
      // A total of 0 shows nothing, whatever the fields.
      {{5, -5, 0, 0}, 2, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EquipmentItem item;
    SetBonuses(item, c.bonuses);
    // The casts to int matter: a std::uint8_t would be printed as a character and not as a number.
    SCOPED_TRACE(::testing::Message() << "rarety " << int(c.rarety) << " mode " << int(c.mode) << " from "
                                      << c.bonuses.defense << "/" << c.bonuses.agility << "/" << c.bonuses.strenght
                                      << "/" << c.bonuses.stamina);
    EXPECT_EQ(item.GetDefenseBonus(c.rarety, c.mode), c.expected.defense);
    EXPECT_EQ(item.GetAgilityBonus(c.rarety, c.mode), c.expected.agility);
    EXPECT_EQ(item.GetStrenghtBonus(c.rarety, c.mode), c.expected.strenght);
    EXPECT_EQ(item.GetStaminaBonus(c.rarety, c.mode), c.expected.stamina);
  }
}

TEST(EquipmentItem, TheDiamondOfDestructionFollowsTheMinimumLevel) {
  // The name changes every 20 levels. The rows sit on both sides of several limits, such as 19 and
  // 20 or 119 and 120; from 120 on the last name stays, however high the level.
  const struct {
    std::int32_t minLevel;
    const char* expected;
  } cases[] = {
      {0, "Blue Diamond"},   {19, "Blue Diamond"},  {20, "Brown Diamond"}, {39, "Brown Diamond"},
      {40, "Green Diamond"}, {60, "Orange Diamond"}, {80, "Pink Diamond"}, {100, "Black Diamond"},
      {119, "Black Diamond"}, {120, "Gold Diamond"}, {500, "Gold Diamond"},
  };
  for (const auto& c : cases) {
    EquipmentItem item;
    item.minLevel = c.minLevel;
    EXPECT_EQ(item.GetDiamondDestroyName(), c.expected) << c.minLevel;
  }
}

TEST(EquipmentItem, VisualCategoriesHoldOneOfTheCosmeticWordsCaseSensitively) {
  // The word may stand anywhere in the category, as in "BigWingsOfDoom", but its case must match,
  // so "wings" fails. "Head" alone is ordinary equipment; "HeadVisual" is cosmetic.
  const struct {
    const char* category;
    bool visual;
  } cases[] = {
      {"HeadVisual", true}, {"Fantasy", true}, {"BigWingsOfDoom", true}, {"Cloak", true},
      {"wings", false},     {"Head", false},   {"", false},
  };
  for (const auto& c : cases) {
    EquipmentItem item;
    item.category = c.category;
    EXPECT_EQ(item.isVisualCategory(), c.visual) << c.category;
  }
}

}  // namespace
}  // namespace kv
