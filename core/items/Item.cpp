/*
 * Answers questions about one item by combining its own fields with the definition its hash names.
 * The plain properties look that definition up on each call, so an unknown hash raises
 * MissingDefinition there, while ToolTip catches it and returns an empty text. The four enchant
 * levels are packed into one integer, and their sum drives the price of the next one. Equals and
 * StacksWith are two degrees of sameness, the second built on the first.
 */
#include "core/items/Item.h"

#include "core/items/EquipmentItem.h"
#include "core/support/Extensions.h"
#include "core/definitions/MissingDefinition.h"
#include "core/definitions/Placeholders.h"
#include "core/items/ScriptableItem.h"
#include "core/items/SummonableItem.h"
#include "core/tables/SinglePrecision.h"
#include "core/support/TextFormat.h"
#include "core/support/Utils.h"
#include "core/tables/WholeNumber.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"

namespace kv {

Item::Item(const ScriptableItem& data) : hash(Extensions::GetStableHashCode(data.name())) {
  const auto* companion = dynamic_cast<const SummonableItem*>(&data);
  // For an item that summons nothing, companion is null and both casts give null too, so it leaves
  // here with zero health and level and without using up a random draw.
  if (!dynamic_cast<const PetItem*>(companion) && !dynamic_cast<const MountItem*>(companion)) return;
  summonedHealth = companion->CompanionHealthMax();
  summonedLevel = 1;
  // The draws in this order: a pet's colour value, then the shine.
  engine::Random& random = engine::World::Current().random();
  if (dynamic_cast<const PetItem*>(companion)) summonedCP = random.Range(0.0f, 10.0f);
  shiny = random.value() < 0.1f;
}

const ScriptableItem& Item::data() const { return ScriptableItem::Get(hash); }
const std::string& Item::name() const { return data().name(); }
std::int32_t Item::maxStack() const { return data().maxStack; }
std::int64_t Item::buyPrice() const { return data().buyPrice; }
std::int64_t Item::itemMallPrice() const { return data().itemMallPrice; }
bool Item::sellable() const { return data().sellable; }
bool Item::tradable() const { return data().tradable; }
bool Item::destroyable() const { return data().destroyable; }
const engine::Sprite* Item::image() const { return data().image; }
// Integer division drops the remainder: a base value of 100 pays 33, and one of 2 pays 0.
std::int64_t Item::sellPrice() const { return data().sellPrice / 3; }

int Item::GetEnchant(EnchantType type) const {
  // Unsigned, so that a top byte of 128 or more shifts down with zeros instead of copies of the
  // sign bit.
  const auto bits = static_cast<std::uint32_t>(enchant);
  return static_cast<int>((bits >> (8 * static_cast<unsigned>(type))) & 0xFFu);
}

void Item::SetEnchant(EnchantType type, std::uint8_t level) {
  const unsigned shift = 8 * static_cast<unsigned>(type);
  // Clears the target byte alone, so the other three levels survive. With enchant 0x0102 and a
  // type of value 1, level 5 keeps 0x0002 and stores 0x0502.
  const std::uint32_t others = static_cast<std::uint32_t>(enchant) & ~(0xFFu << shift);
  enchant = static_cast<std::int32_t>(others | (std::uint32_t{level} << shift));
}

int Item::totalEnchant() const { return strenghtEnchant() + defenseEnchant() + agilityEnchant() + staminaEnchant(); }

std::int64_t Item::costNextEnchant() const {
  const auto* equipment = dynamic_cast<const EquipmentItem*>(&data());
  if (!equipment) return 99999999;
  // Level 10 gives a base of 20000; two enchant levels in total multiply it by about 1.21, so the
  // next one costs about 24200.
  const std::int64_t base = std::int64_t{equipment->minLevel} * 10000 / 5;
  const float growth = SinglePrecision::Pow(1.1f, static_cast<float>(totalEnchant()));
  const float cost = growth * static_cast<float>(base);
  return WholeNumber::Truncate<std::int64_t>(cost);
}

const ScriptableItem* Item::GetDiamondDestroy(bool forCraft) const {
  const auto* equipment = dynamic_cast<const EquipmentItem*>(&data());
  if (!equipment) return nullptr;
  if (rarety > (forCraft ? 3 : 2)) return nullptr;
  std::string diamond = equipment->GetDiamondDestroyName();
  // The suffix is the grade plus one, and grade 0 keeps the bare name: "Blue Diamond" at grade 2
  // becomes "Blue Diamond 3". The text must match a definition's name exactly, since its hash is
  // the key.
  if (rarety == 1) diamond += " 2";
  if (rarety == 2) diamond += " 3";
  if (rarety == 3) diamond += " 4";
  return ScriptableItem::Find(Extensions::GetStableHashCode(diamond));
}

engine::Color Item::getRaretyColor() const {
  switch (rarety) {
    case 1: return raretyUncommun;
    case 2: return raretyRare;
    case 3: return raretyEpique;
    case 4: return raretyLegendary;
    default: return engine::Color::white();
  }
}

std::string Item::ToolTip() const {
  std::string tip;
  try {
    tip = data().ToolTip();
  } catch (const MissingDefinition& missing) {
    engine::Log::Warning(std::string_view(missing.what()));
    return {};
  }
  Placeholders::Replace(tip, "{SUMMONEDHEALTH}", TextFormat::Integer(summonedHealth));
  Placeholders::Replace(tip, "{SUMMONEDLEVEL}", TextFormat::Integer(summonedLevel));
  Placeholders::Replace(tip, "{SUMMONEDEXPERIENCE}", TextFormat::Integer(summonedExperience));
  // The hooks get a copy they may modify, since this method is const; what they change in it is
  // dropped, and only the text is kept.
  Item copy = *this;
  Utils::InvokeMany(&copy, "ToolTip_", tip);
  return tip;
}

bool Item::Equals(const Item& other) const {
  return hash == other.hash && summoned == other.summoned && summonedHealth == other.summonedHealth &&
         summonedLevel == other.summonedLevel && summonedName == other.summonedName &&
         summonedExperience == other.summonedExperience && rarety == other.rarety && summonedCP == other.summonedCP;
}

// A field added to Item must be compared here or in Equals, otherwise units that differ in it
// would merge into one stack and lose the difference.
bool Item::StacksWith(const Item& other) const {
  return Equals(other) && shiny == other.shiny && mode == other.mode && linked == other.linked && dye == other.dye &&
         enchant == other.enchant;
}

}  // namespace kv
