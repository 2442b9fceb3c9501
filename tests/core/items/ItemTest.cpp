/*
 * Builds items from small JSON definitions and checks what they and the slots around them derive.
 * SetUp writes the definitions before a test body runs; Of then finds one by the hash of its name
 * and wraps it in an Item. The item holds the hash and its own state, such as grade and
 * enchantment, while name, prices and stack size are read through the definition, so tests set
 * public fields and compare the accessors. A slot adds an amount and builds its tooltip on top of
 * the item's.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/support/Extensions.h"
#include "core/items/Item.h"
#include "core/items/ItemSlot.h"
#include "core/definitions/MissingDefinition.h"
#include "core/items/ScriptableItem.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "tests/core/definitions/DefinitionFixture.h"

namespace kv {
namespace {

// A few definitions of every kind the item values read.
class ItemTest : public ::testing::Test {
 protected:
  // The definitions differ in what they leave out or stretch: Boots have level 0 so that costs
  // vanish, the Relic has a level that barely fits 32 bits, and the Potion alone carries prices
  // and a template. The expected values below depend on these numbers.
  void SetUp() override {
    resources.Write("Items/Sword", R"({"type": "WeaponItem", "minLevel": 10, "category": "Weapon", "maxStack": 1})");
    resources.Write("Items/Helmet", R"({"type": "EquipmentItem", "minLevel": 25, "category": "Head", "maxStack": 1})");
    resources.Write("Items/Amulet", R"({"type": "EquipmentItem", "minLevel": 45, "category": "Neck"})");
    resources.Write("Items/Boots", R"({"type": "EquipmentItem", "minLevel": 0, "category": "Feet"})");
    resources.Write("Items/Relic", R"({"type": "EquipmentItem", "minLevel": 2000000000, "category": "Relic"})");
    resources.Write("Items/Potion", R"({"type": "UsableItem", "maxStack": 20, "buyPrice": 30, "sellPrice": 10,
        "toolTip": "{NAME} x{AMOUNT} hp {SUMMONEDHEALTH} lvl {SUMMONEDLEVEL} xp {SUMMONEDEXPERIENCE}"})");
    for (const char* diamond : {"Brown Diamond", "Brown Diamond 2", "Brown Diamond 3", "Brown Diamond 4"})
      resources.Write(std::string("Items/Diamonds/") + diamond, R"({"type": "ScriptableItem"})");
  }

  // Throws on a misspelt name, since a null definition could not be bound to the reference that
  // Item is built from.
  static Item Of(const char* name) {
    const ScriptableItem* data = ScriptableItem::Find(Extensions::GetStableHashCode(name));
    if (!data) throw std::logic_error(std::string("no test item ") + name);
    return Item(*data);
  }

  test::TempResources resources;
};

TEST_F(ItemTest, ANewItemIsOfItsDefinitionWithEverythingElseZero) {
  const Item helmet = Of("Helmet");
  EXPECT_EQ(helmet.hash, Extensions::GetStableHashCode("Helmet"));
  EXPECT_EQ(helmet.name(), "Helmet");
  // Comparing addresses proves that the item points at the shared definition and not at an equal
  // copy.
  EXPECT_EQ(&helmet.data(), ScriptableItem::Find(helmet.hash));
  EXPECT_EQ(helmet.summoned, nullptr);
  EXPECT_EQ(helmet.summonedName, "");
  EXPECT_EQ(helmet.summonedCP, 0.0f);
  EXPECT_EQ(helmet.summonedHealth, 0);
  EXPECT_EQ(helmet.summonedLevel, 0);
  EXPECT_EQ(helmet.summonedExperience, 0);
  EXPECT_FALSE(helmet.shiny);
  EXPECT_EQ(helmet.rarety + helmet.mode + helmet.linked + helmet.dye + helmet.enchant, 0);
}

TEST_F(ItemTest, EnchantLevelsArePackedOneUnsignedBytePerLevelFromTheLowest) {
  Item sword = Of("Sword");
  sword.enchant = 0x05000302;  // bytes from the lowest: 2, 3, 0, 5
  EXPECT_EQ(sword.strenghtEnchant(), 2);
  EXPECT_EQ(sword.defenseEnchant(), 3);
  EXPECT_EQ(sword.agilityEnchant(), 0);
  EXPECT_EQ(sword.staminaEnchant(), 5);
  EXPECT_EQ(sword.totalEnchant(), 10);

  // Agility is the third byte, so 0x05000302 has just its 00 replaced by 04.
  sword.SetEnchant(EnchantType::Agility, 4);
  EXPECT_EQ(sword.enchant, 0x05040302) << "one level changes, the others stay";
  // 255 in the top byte sets the sign bit, making the whole field negative. A signed shift without
  // a mask would read this level back as -1.
  sword.SetEnchant(EnchantType::Stamina, 255);
  EXPECT_EQ(sword.staminaEnchant(), 255) << "the top byte reads unsigned";
  EXPECT_LT(sword.enchant, 0);

  // All 32 bits are set, so the four levels are 255 and the sum is 1020, more than one byte can
  // hold.
  sword.enchant = -1;
  EXPECT_EQ(sword.totalEnchant(), 4 * 255);
}

TEST_F(ItemTest, ReadsPricesAndFlagsFromTheDefinitionAndSellsForAThird) {
  const Item potion = Of("Potion");
  EXPECT_EQ(potion.maxStack(), 20);
  EXPECT_EQ(potion.buyPrice(), 30);
  EXPECT_EQ(potion.sellPrice(), 3) << "10 / 3, truncated";
}

// The exponent is the sum of the four levels, so 0x05050505 means 1.1^20. Truncating the double
// result would give 134549, one less than expected. For the Relic, 2000000000 * 2000 is 4e12,
// where neighbouring floats lie 262144 apart, hence 3999999983616. At 1020 levels the power
// exceeds the float range and the result is held at the largest 64-bit value. The Potion, written
// with neither level nor category, gets a fixed price.
TEST_F(ItemTest, TheNextEnchantmentCostsMoreForEveryLevelInSinglePrecision) {
  const struct {
    const char* item;
    std::int32_t enchant;
    std::int64_t expected;
  } cases[] = {
      {"Sword", 0x00000003, 26'620},  // 1.1^3 * 10 * 2000
      // 1.1^20 * 20000: 134549.998... in double, 134550.06 in single precision.
      {"Sword", 0x05050505, 134'550},
      {"Boots", 0x00000005, 0},
      // minLevel * 10000 does not fit 32 bits, and 1.1^1020 is beyond every range.
      {"Relic", 0, 3'999'999'983'616},
      {"Relic", -1, std::numeric_limits<std::int64_t>::max()},
      {"Potion", 0x01010101, 99'999'999},
  };
  for (const auto& c : cases) {
    Item item = Of(c.item);
    item.enchant = c.enchant;
    EXPECT_EQ(item.costNextEnchant(), c.expected) << c.item << " " << item.totalEnchant();
  }
}

// The grade picks the suffix: 0 has none, 1 adds " 2", 2 adds " 3". Grade 3 yields a diamond when
// asked for crafting and null otherwise, and grade 4 yields null both ways. A diamond name without
// a definition also gives null, so callers must test the result.
TEST_F(ItemTest, TheDiamondOfDestructionCarriesTheGradeAndStopsAboveRareOrEpicForCrafting) {
  const struct {
    const char* item;
    std::uint8_t rarety;
    bool forCraft;
    const char* expected;  // none for nullptr
  } cases[] = {
      {"Helmet", 0, false, "Brown Diamond"},  {"Helmet", 1, false, "Brown Diamond 2"},
      {"Helmet", 2, false, "Brown Diamond 3"}, {"Helmet", 3, false, nullptr},
      {"Helmet", 4, false, nullptr},           {"Helmet", 2, true, "Brown Diamond 3"},
      {"Helmet", 3, true, "Brown Diamond 4"},  {"Helmet", 4, true, nullptr},
      {"Amulet", 0, false, nullptr},  // "Green Diamond" is not in the data
      {"Potion", 0, true, nullptr},
  };
  for (const auto& c : cases) {
    Item item = Of(c.item);
    item.rarety = c.rarety;
    const ScriptableItem* diamond = item.GetDiamondDestroy(c.forCraft);
    EXPECT_EQ(diamond ? diamond->name() : "none", c.expected ? c.expected : "none")
        << c.item << " rarety " << int(c.rarety) << (c.forCraft ? " for craft" : "");
  }
}

// These are the colours the tooltip prefixes spell in hex: 133, 229, 149 is 85E595. Grade 7 lies
// past the known ones.
TEST_F(ItemTest, TheRarityColourIsWhiteForCommonAndUnknownGrades) {
  const struct {
    std::uint8_t rarety;
    engine::Color32 expected;
  } cases[] = {
      {0, {255, 255, 255, 255}}, {1, {133, 229, 149, 255}}, {2, {133, 154, 229, 255}},
      {3, {199, 90, 210, 255}},  {4, {255, 154, 0, 255}},   {7, {255, 255, 255, 255}},
  };
  for (const auto& c : cases) {
    ItemSlot slot(Of("Helmet"), 1);
    slot.item.rarety = c.rarety;
    EXPECT_EQ(slot.getRaretyColor().ToColor32(), c.expected) << int(c.rarety);
  }
}

// Two items that differ just in an ignored field count as equal, so code that must notice a new
// dye or enchantment has to compare that field itself.
TEST_F(ItemTest, EqualityIgnoresShineModeBindingDyeAndEnchantment) {
  engine::World world("items");
  engine::SceneObject& pet = world.CreateObject("Pet");
  const Item base = Of("Potion");
  const struct {
    const char* change;
    void (*apply)(Item&, engine::SceneObject&);
    bool equal;
  } cases[] = {
      {"nothing", [](Item&, engine::SceneObject&) {}, true},
      {"shiny", [](Item& i, engine::SceneObject&) { i.shiny = true; }, true},
      {"mode", [](Item& i, engine::SceneObject&) { i.mode = 1; }, true},
      {"linked", [](Item& i, engine::SceneObject&) { i.linked = 1; }, true},
      {"dye", [](Item& i, engine::SceneObject&) { i.dye = 0xFF0000; }, true},
      {"enchant", [](Item& i, engine::SceneObject&) { i.enchant = 0x0101; }, true},
      {"hash", [](Item& i, engine::SceneObject&) { i.hash += 1; }, false},
      {"summoned", [](Item& i, engine::SceneObject& p) { i.summoned = &p; }, false},
      {"summonedName", [](Item& i, engine::SceneObject&) { i.summonedName = "Rex"; }, false},
      {"summonedCP", [](Item& i, engine::SceneObject&) { i.summonedCP = 2.5f; }, false},
      {"summonedHealth", [](Item& i, engine::SceneObject&) { i.summonedHealth = 9; }, false},
      {"summonedLevel", [](Item& i, engine::SceneObject&) { i.summonedLevel = 2; }, false},
      {"summonedExperience", [](Item& i, engine::SceneObject&) { i.summonedExperience = 1; }, false},
      {"rarety", [](Item& i, engine::SceneObject&) { i.rarety = 3; }, false},
  };
  for (const auto& c : cases) {
    Item changed = base;
    c.apply(changed, pet);
    EXPECT_EQ(changed.Equals(base), c.equal) << c.change;
    EXPECT_EQ(ItemSlot(changed, 4) == ItemSlot(base, 4), c.equal) << c.change;
  }
  EXPECT_FALSE(ItemSlot(base, 4) == ItemSlot(base, 5)) << "slots also compare their amounts";
}

// An increase moves the request limited to the free room: 18 of 20 leaves 2, so asking for 10
// moves 2. A decrease moves at most what is held, so taking 5 from 3 moves 3. Negative requests
// move nothing and do not turn into the opposite operation.
TEST_F(ItemTest, AmountChangesStayWithinTheStackAndReportWhatMoved) {
  const struct {
    std::int32_t amount;
    std::int32_t increaseBy;  // 0 for a decrease
    std::int32_t decreaseBy;
    std::int32_t moved;
    std::int32_t after;
  } cases[] = {
      {18, 10, 0, 2, 20},
      {0, 25, 0, 20, 20},
      {5, -3, 0, 0, 5},
      // A stack above its size (the size was lowered in the data) has no room; it loses nothing.
      {25, 5, 0, 0, 25},
      {3, 0, 5, 3, 0},
      {10, 0, 4, 4, 6},
      {10, 0, -4, 0, 10},
      // A negative amount from foreign data is an empty slot: nothing to take.
      {-4, 0, 2, 0, -4},
  };
  for (const auto& c : cases) {
    ItemSlot slot(Of("Potion"), c.amount);
    const std::int32_t moved =
        c.increaseBy != 0 ? slot.IncreaseAmount(c.increaseBy) : slot.DecreaseAmount(c.decreaseBy);
    EXPECT_EQ(moved, c.moved) << c.amount << " +" << c.increaseBy << " -" << c.decreaseBy;
    EXPECT_EQ(slot.amount, c.after) << c.amount << " +" << c.increaseBy << " -" << c.decreaseBy;
  }
}

TEST_F(ItemTest, TheTooltipFillsTheCompanionAndTheAmountInTheGradesColour) {
  Item potion = Of("Potion");
  potion.summonedHealth = 120;
  potion.summonedLevel = 3;
  potion.summonedExperience = 5'000'000'000;
  // The item leaves {AMOUNT} in place because it does not know its amount; the slot fills it in
  // and wraps the text in the grade's colour.
  EXPECT_EQ(potion.ToolTip(), "<color=#00000000>Potion</color> x{AMOUNT} hp 120 lvl 3 xp 5000000000");

  const struct {
    std::uint8_t rarety;
    const char* prefix;
  } cases[] = {{0, "<color=#ffffffff>"}, {1, "<color=#85E595ff>"}, {2, "<color=#859AE5ff>"},
               {3, "<color=#C75AD2ff>"}, {4, "<color=#FF9A00ff>"}, {9, "<color=#ffffffff>"}};
  for (const auto& c : cases) {
    potion.rarety = c.rarety;
    EXPECT_EQ(ItemSlot(potion, 7).ToolTip(),
              std::string(c.prefix) + "<color=#00000000>Potion</color> x7 hp 120 lvl 3 xp 5000000000</color>");
  }
  EXPECT_EQ(ItemSlot(potion, 0).ToolTip(), "") << "an empty slot shows nothing, whatever it still holds";
  EXPECT_EQ(ItemSlot(potion, -2).ToolTip(), "");
}

TEST_F(ItemTest, AHashWithoutADefinitionRaisesTheMissingDefinitionErrorToReaders) {
  Item unknown;
  unknown.hash = 12345;
  try {
    (void)unknown.data();
    FAIL() << "no definition has the hash";
  } catch (const MissingDefinition& missing) {
    EXPECT_STREQ(missing.what(),
                 "There is no ScriptableItem with hash=12345. Make sure that all ScriptableItems are in the Resources "
                 "folder so they are loaded properly.");
  }
  EXPECT_THROW((void)unknown.name(), MissingDefinition);
  EXPECT_THROW((void)unknown.sellPrice(), MissingDefinition);
  EXPECT_THROW((void)unknown.costNextEnchant(), MissingDefinition);
  // The room in the stack comes from the definition, so the lookup throws before the amount is
  // touched.
  ItemSlot slot(unknown, 2);
  EXPECT_THROW(slot.IncreaseAmount(1), MissingDefinition);
  EXPECT_EQ(slot.amount, 2);
}

TEST_F(ItemTest, TheTooltipOfAnItemWithoutADefinitionIsEmptyAndWarns) {
  Item unknown;
  unknown.hash = -77;
  // Must exist before the first ToolTip call, or its warning would not be counted.
  engine::LogCapture log;
  EXPECT_EQ(unknown.ToolTip(), "");
  EXPECT_EQ(ItemSlot(unknown, 3).ToolTip(), "") << "no bare colour tags";
  // One warning from the item's own call and one from the slot's.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "There is no ScriptableItem with hash=-77."), 2u);
  // Here the definition exists, so the slot still puts its colour tags around an empty text; a
  // missing definition drops them.
  EXPECT_EQ(ItemSlot(Of("Boots"), 1).ToolTip(), "<color=#ffffffff></color>") << "a definition without a template";
}

}  // namespace
}  // namespace kv
