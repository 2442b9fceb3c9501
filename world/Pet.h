#pragma once

#include <cstdint>
#include <string>

#include "core/tables/ExponentialLong.h"
#include "engine/assets/Fields.h"
#include "engine/math/Vector2.h"
#include "world/Summonable.h"

namespace kv {

class ScriptableSkill;

// A companion that follows its owner and fights beside it. What the entity and
// player rules need now: it is a pet (never attacked, ignores defence, its kills
// count for its owner), it grows with its level, it joins its owner's fights and
// it gains experience from its owner's kills. Its synchronised state, server
// state machine, write-back into its item and presentation come with the pet's
// own behaviour; until then its state stays what it is and its client step does
// nothing.
class Pet : public Summonable {
 public:
  // The pet's scale at level 0; the level grows it by 1 % per level.
  engine::Vector2 scaleReference = engine::Vector2::one();
  // The highest level of this pet.
  std::int32_t maxLevel = 1;
  // Experience needed per level: 100, 110, 121, ...
  ExponentialLong _experienceMax{100, 1.1f};
  // The owner's victims become the pet's.
  bool autoAttack = true;
  // Whoever aggroes the owner is passed to the pet.
  bool defendOwner = false;
  // The skills the pet lends its owner's skill bar (slots 5 and 6), the second
  // from levelMinSkillBonus2 on.
  const ScriptableSkill* skillBonus = nullptr;
  const ScriptableSkill* skillBonus2 = nullptr;
  std::int32_t levelMinSkillBonus2 = 0;

  // Scales the pet by its level: (scaleReference * (1 + level * 0.01), 1).
  void UpdatePetScaling();

  std::int64_t experience() const { return _experience; }
  // Server. A rise levels the pet up while it reaches experienceMax, up to its
  // maxLevel and never past its owner's level, and is held at experienceMax
  // there; a loss is stored, but never below 0.
  void experience(std::int64_t value);
  std::int64_t experienceMax() const { return _experienceMax.Get(level); }

  EntityState UpdateServer() override;
  void UpdateClient() override;

  void Fields(engine::FieldVisitor& visitor) override;

 private:
  std::int64_t _experience = 0;
};

}  // namespace kv
