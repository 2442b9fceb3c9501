/*
 * Works out the player's stats from the entity's own values, the worn equipment, spent attribute
 * points, buffs and training levels. Whole numbers are summed in 64 bits and narrowed to 32 only
 * at the end. The two Worn helpers gather the equipment part, one from plain bonus fields and one
 * from bonuses that depend on the item's rarity and mode. Attribute points are spent by raising a
 * base value; the number still free is not stored but derived from the level and the five bases.
 */
#include <cstdint>
#include <type_traits>

#include "core/entity/EntityBonusSums.h"
#include "core/items/EquipmentItem.h"
#include "core/tables/WholeNumber.h"
#include "player/Player.h"
#include "world/Mount.h"

namespace kv {
namespace {

// Narrows by clamping, so a sum that is too large becomes the highest 32-bit value instead of
// wrapping to a negative one.
std::int32_t Whole(std::int64_t value) { return WholeNumber::Clamp<std::int32_t>(value); }

// The sum of a flat bonus over the worn equipment (slots holding at least one
// item), whole numbers summed wide. Only equipment items are ever worn.
template <class Bonus>
auto Worn(const SyncListItemSlot& equipment, Bonus EquipmentItem::*bonus) {
  std::conditional_t<std::is_integral_v<Bonus>, std::int64_t, float> sum{};
  // The amount has to be tested before the item is looked at. The cast to a reference throws when
  // the definition is not an EquipmentItem.
  for (const ItemSlot& slot : equipment)
    if (slot.amount >= 1) sum += dynamic_cast<const EquipmentItem&>(slot.item.data()).*bonus;
  return sum;
}

// The sum of an attribute over the worn equipment: the definition's bonus for
// the item's rarity and mode, and the item's enchantment.
std::int64_t Worn(const SyncListItemSlot& equipment,
                  std::int32_t (EquipmentItem::*bonus)(std::uint8_t, std::uint8_t) const, EnchantType enchant) {
  std::int64_t sum = 0;
  // A filled slot counts once, whatever its amount.
  for (const ItemSlot& slot : equipment)
    if (slot.amount >= 1)
      sum += (dynamic_cast<const EquipmentItem&>(slot.item.data()).*bonus)(slot.item.rarety, slot.item.mode) +
             slot.item.GetEnchant(enchant);
  return sum;
}

// The part of a level table that a share of attribute points adds: nearest(points * 0.01 * table).
std::int64_t AttributeShare(std::int32_t points, std::int32_t table) {
  // A hundred points add the table's value once more: 50 points on a table value of 200 add 100.
  return WholeNumber::RoundHalfToEven<std::int64_t>(static_cast<float>(points) * 0.01f * static_cast<float>(table));
}

// 1 + percent / 100, the percent an integer sum.
float PercentFactor(std::int64_t percent) { return 1.0f + static_cast<float>(percent) / 100.0f; }

}  // namespace

// The share is taken from strengthBase, the points spent, and not from strength(), so equipment
// and buffs that raise strength do not raise health through it. With 10 points and a table value
// of 500 the share is 50.
std::int32_t Player::healthMax() const {
  return keptHealthMax_.Get(stateVersion(), {_healthMax, _stamina}, [this] {
    return Whole(AttributeShare(strengthBase, _healthMax.Get(level)) + Worn(equipment, &EquipmentItem::healthBonus) +
                 BaseHealthMax());
  });
}

// Built like healthMax, with intelligenceBase as the attribute behind the share.
std::int32_t Player::manaMax() const {
  return keptManaMax_.Get(stateVersion(), _manaMax, [this] {
    return Whole(AttributeShare(intelligenceBase, _manaMax.Get(level)) + Worn(equipment, &EquipmentItem::manaBonus) +
                 BaseManaMax());
  });
}

std::int32_t Player::damage() const {
  return Whole(std::int64_t{Entity::damage()} + Worn(equipment, &EquipmentItem::damageBonus));
}

std::int32_t Player::stamina() const {
  return Whole(std::int64_t{staminaBase} + Worn(equipment, &EquipmentItem::GetStaminaBonus, EnchantType::Stamina) +
               Entity::stamina());
}

// Buffs scale the worn part only, then sword training scales the whole. With 20 of its own, 50
// worn, a 10 % buff and training level 10 this is 1.3 * (20 + 55) = 97.5, truncated to 97.
std::int32_t Player::strength() const {
  const std::int64_t worn = Worn(equipment, &EquipmentItem::GetStrenghtBonus, EnchantType::Strenght);
  const float own = static_cast<float>(std::int64_t{strengthBase} + Entity::strength());
  const float buffed = PercentFactor(bonus_sums::Buffs(buffs, &BonusSkill::attackPctBonus)) * static_cast<float>(worn);
  return WholeNumber::Truncate<std::int32_t>(bonusSkill(ExperienceType::Sword) * (own + buffed));
}

// With a defenseBase of 20, 50 worn, a 10 % buff and training level 10 the scaled part is 97; an
// entity defence of 30 then makes 127.
std::int32_t Player::defense() const {
  const std::int64_t worn = Worn(equipment, &EquipmentItem::GetDefenseBonus, EnchantType::Defense);
  const float buffed = PercentFactor(bonus_sums::Buffs(buffs, &BonusSkill::defensePctBonus)) * static_cast<float>(worn);
  // Unlike strength, the entity's own defence is added after the factor.
  return Whole(std::int64_t{Entity::defense()} +
               WholeNumber::Truncate<std::int64_t>(bonusSkill(ExperienceType::Defense) *
                                                   (static_cast<float>(defenseBase) + buffed)));
}

std::int32_t Player::agility() const {
  return Whole(std::int64_t{agilityBase} + Worn(equipment, &EquipmentItem::GetAgilityBonus, EnchantType::Agility) +
               Entity::agility());
}

float Player::hitChanceCoef() const { return bonusSkill(ExperienceType::TouchChance); }

float Player::dodgeChanceCoef() const { return bonusSkill(ExperienceType::EsquiveChance); }

float Player::blockChance() const {
  return Worn(equipment, &EquipmentItem::blockChanceBonus) + Entity::blockChance();
}

float Player::criticalChance() const {
  return Worn(equipment, &EquipmentItem::criticalChanceBonus) + Entity::criticalChance();
}

// The mount's speed replaces the player's own and is not added to it.
float Player::speed() const {
  // Read in every frame: without a mount there is nothing to look up.
  if (_activeMount.get() && IsMounted()) return activeMount()->speed();
  return Entity::speed();
}

// Three percent per training level on top of 1: level 0 leaves a stat unchanged, level 10 gives
// 1.3.
float Player::bonusSkill(ExperienceType type) const {
  return 1.0f + static_cast<float>(TrainingLevel(type)) * 0.03f;
}

// Shared by the five commands below, which differ only in the base they pass. Raising the base is
// the whole payment, since AttributesSpendable subtracts it on the next call. A dead player cannot
// spend.
void Player::IncreaseAttribute(engine::SyncVar<std::int32_t>& base) {
  if (health() > 0 && AttributesSpendable() > 0) base = base + 1;
}

void Player::CmdIncreaseStrength() { IncreaseAttribute(strengthBase); }

void Player::CmdIncreaseIntelligence() { IncreaseAttribute(intelligenceBase); }

void Player::CmdIncreaseDefense() { IncreaseAttribute(defenseBase); }

void Player::CmdIncreaseStamina() { IncreaseAttribute(staminaBase); }

void Player::CmdIncreaseAgility() { IncreaseAttribute(agilityBase); }

// At level 10 with 2 points per level and 15 spent, 5 are left. The result is negative when more
// is spent than the level grants, so callers test for above 0. The level is widened first so that
// the product cannot overflow 32 bits.
int Player::AttributesSpendable() const {
  return Whole(std::int64_t{level} * AttributesSpendablePerLevel - strengthBase - intelligenceBase - agilityBase -
               staminaBase - defenseBase);
}

// The three class tests compare the exact text, capitals included.
bool Player::isWarrior() const { return className.get() == "Warrior"; }

bool Player::isRogue() const { return className.get() == "Rogue"; }

bool Player::isMage() const { return className.get() == "Mage"; }

}  // namespace kv
