#pragma once

#include <cstdint>

#include "core/tables/WholeNumber.h"
#include "engine/assets/Fields.h"

namespace kv {

// A per-level whole number: the base at level 1, plus the bonus for every level above.
struct LinearInt {
  std::int32_t baseValue = 0;
  std::int32_t bonusPerLevel = 0;

  // baseValue + bonusPerLevel * (level - 1), computed wide and held within the
  // 32-bit range. Nothing clamps the level: level 0 gives base - bonus.
  std::int32_t Get(int level) const {
    const std::int64_t steps = std::int64_t{level} - 1;
    return WholeNumber::Clamp<std::int32_t>(std::int64_t{baseValue} + std::int64_t{bonusPerLevel} * steps);
  }

  void Fields(engine::FieldVisitor& visitor) {
    visitor.Field("baseValue", baseValue);
    visitor.Field("bonusPerLevel", bonusPerLevel);
  }
};

}  // namespace kv
