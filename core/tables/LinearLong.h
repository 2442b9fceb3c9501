#pragma once

#include <cstdint>

#include "core/tables/WholeNumber.h"
#include "engine/assets/Fields.h"

namespace kv {

// A per-level 64-bit whole number (experience, gold).
struct LinearLong {
  std::int64_t baseValue = 0;
  std::int64_t bonusPerLevel = 0;

  // baseValue + bonusPerLevel * (level - 1), held within the 64-bit range.
  std::int64_t Get(int level) const {
    const std::int64_t steps = std::int64_t{level} - 1;
    return WholeNumber::AddSaturated(baseValue, WholeNumber::MultiplySaturated(bonusPerLevel, steps));
  }

  void Fields(engine::FieldVisitor& visitor) {
    visitor.Field("baseValue", baseValue);
    visitor.Field("bonusPerLevel", bonusPerLevel);
  }
};

}  // namespace kv
