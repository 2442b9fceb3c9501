#include <algorithm>

#include "core/items/EquipmentItem.h"
#include "core/entity/Entity.h"
#include "core/entity/EntityBonusSums.h"
#include "core/tables/WholeNumber.h"
#include "player/Player.h"
#include "world/Monster.h"

namespace kv {
namespace {

// Sums of whole-number bonuses are taken wide and held within the int range at the end.
std::int32_t Whole(std::int64_t value) { return WholeNumber::Clamp<std::int32_t>(value); }
std::int32_t Truncated(float value) { return WholeNumber::Truncate<std::int32_t>(value); }
std::int32_t Nearest(float value) { return WholeNumber::RoundHalfToEven<std::int32_t>(value); }

// The slot of the equipment whose item feeds the block roll and the critical term.
constexpr int kBlockSlot = 17;

}  // namespace

// Both maxima read only the kinds of the buffs and the skills, the level and
// their tables (the definitions never change).
std::int32_t Entity::healthMax() const {
  return keptHealthMax.Get(kindsVersion(), {{_healthMax, _stamina}, level}, [this] { return BaseHealthMax(); });
}

std::int32_t Entity::BaseHealthMax() const {
  const float factor = static_cast<float>(bonus_sums::Buffs(buffs, &BonusSkill::healthMaxPctBonus)) / 100.0f + 1.0f;
  const std::int64_t flat = bonus_sums::Buffs(buffs, &BonusSkill::healthMaxBonus) +
                            bonus_sums::Passive(skills, &BonusSkill::healthMaxBonus) + std::int64_t{stamina()} * 10 +
                            _healthMax.Get(level);
  return Truncated(factor * static_cast<float>(flat));
}

std::int32_t Entity::healthRecoveryRate() {
  const float max = static_cast<float>(healthMax());
  const std::int64_t rate = std::int64_t{_healthRecoveryRate.Get(level)} +
                            Nearest(bonus_sums::Passive(skills, &BonusSkill::healthPercentPerSecondBonus) * max) +
                            Nearest(bonus_sums::Buffs(buffs, &BonusSkill::healthPercentPerSecondBonus) * max);
  // The heal numbers of percentage regeneration: only a server sends, a client only reads the rate.
  if (isServer())
    for (const Buff& buff : buffs)
      if (const float share = buff.healthPercentPerSecondBonus(); share > 0)
        rpcOnDamageReceived.Send(*this, Nearest(share * max), DamageType::Heal);
  return Whole(rate);
}

std::int32_t Entity::manaMax() const {
  return keptManaMax.Get(kindsVersion(), {{_manaMax}, level}, [this] { return BaseManaMax(); });
}

std::int32_t Entity::BaseManaMax() const {
  return Whole(bonus_sums::Buffs(buffs, &BonusSkill::manaMaxBonus) +
               bonus_sums::Passive(skills, &BonusSkill::manaMaxBonus) + _manaMax.Get(level));
}

// Read by every recovery tick; it changes with what the maximum does, and its own table.
std::int32_t Entity::manaRecoveryRate() const {
  return keptManaRecoveryRate.Get(stateVersion(), {_manaRecoveryRate, _manaMax}, [this] {
    const float max = static_cast<float>(manaMax());
    return Whole(std::int64_t{_manaRecoveryRate.Get(level)} +
                 Nearest(bonus_sums::Passive(skills, &BonusSkill::manaPercentPerSecondBonus) * max) +
                 Nearest(bonus_sums::Buffs(buffs, &BonusSkill::manaPercentPerSecondBonus) * max));
  });
}

std::int32_t Entity::damage() const {
  const std::int64_t monsterBonus = dynamic_cast<const Monster*>(this) ? 10 : 0;
  return Whole(bonus_sums::Buffs(buffs, &BonusSkill::damageBonus) + bonus_sums::Passive(skills, &BonusSkill::damageBonus) +
               monsterBonus + _damage.Get(level) + strength());
}

std::int32_t Entity::stamina() const { return _stamina.Get(level); }

std::int32_t Entity::strength() const {
  const std::int32_t base = _strenght.Get(level);
  if (!dynamic_cast<const Monster*>(this)) return base;
  const float share = static_cast<float>(bonus_sums::Buffs(buffs, &BonusSkill::attackPctBonus)) / 100.0f;
  return Whole(std::int64_t{base} + Truncated(share * static_cast<float>(base)));
}

std::int32_t Entity::defense() const {
  const std::int32_t base = _defense.Get(level);
  std::int64_t value = std::int64_t{base} + bonus_sums::Passive(skills, &BonusSkill::defenseBonus);
  if (dynamic_cast<const Monster*>(this)) {
    const float share = static_cast<float>(bonus_sums::Buffs(buffs, &BonusSkill::defensePctBonus)) / 100.0f;
    value += Truncated(share * static_cast<float>(base)) + bonus_sums::Buffs(buffs, &BonusSkill::defenseBonus);
  }
  return Whole(value);
}

std::int32_t Entity::agility() const { return _agility.Get(level); }

float Entity::hitChanceCoef() const { return 1; }

float Entity::dodgeChanceCoef() const { return 1; }

float Entity::blockChance() const {
  return _blockChance.Get(level) + bonus_sums::Passive(skills, &BonusSkill::blockChanceBonus) +
         bonus_sums::Buffs(buffs, &BonusSkill::blockChanceBonus);
}

const ItemSlot* Entity::WornInBlockSlot() const {
  if (!IsPlayer() || equipment.size() <= kBlockSlot) return nullptr;
  const ItemSlot& slot = equipment[kBlockSlot];
  return slot.amount > 0 ? &slot : nullptr;
}

float Entity::EquipmentBlockTerm(int againstLevel) const {
  const ItemSlot* slot = WornInBlockSlot();
  if (!slot) return 0;
  // Anything but equipment in that slot is a data error: bad_cast reaches the caller.
  const auto& worn = dynamic_cast<const EquipmentItem&>(slot->item.data());
  float chance = worn.blockChanceBonus;
  if (againstLevel - worn.minLevel > 20) chance -= 0.01f * static_cast<float>(againstLevel - worn.minLevel - 20);
  return std::max(0.0f, chance);
}

float Entity::criticalChance() const {
  // The equipment term is the shield's block bonus, not its critical bonus.
  return _criticalChance.Get(level) + bonus_sums::Passive(skills, &BonusSkill::criticalChanceBonus) +
         bonus_sums::Buffs(buffs, &BonusSkill::criticalChanceBonus) + EquipmentBlockTerm(level);
}

float Entity::speed() const {
  return keptSpeed.Get(stateVersion(), _speed, [this] {
    if (isFreeze()) return 0.0f;
    return _speed.Get(level) + bonus_sums::Passive(skills, &BonusSkill::speedBonus) +
           bonus_sums::Buffs(buffs, &BonusSkill::speedBonus);
  });
}

float Entity::scaleSize() const {
  // Read in every frame: kept with the frame's copies.
  FrameCopies();
  return buffScale;
}

std::int32_t Entity::averageStatpoint() const { return level * ((Player::AttributesSpendablePerLevel * 2) / 4); }

}  // namespace kv
