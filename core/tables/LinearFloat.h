#pragma once

#include <cstdint>

#include "engine/assets/Fields.h"

namespace kv {

// A per-level number in single precision (times, ranges, chances).
struct LinearFloat {
  float baseValue = 0;
  float bonusPerLevel = 0;

  // baseValue + bonusPerLevel * (level - 1): the product is rounded to single
  // precision, then the sum.
  float Get(int level) const {
    const float steps = static_cast<float>(std::int64_t{level} - 1);
    const float bonus = bonusPerLevel * steps;
    return baseValue + bonus;
  }

  void Fields(engine::FieldVisitor& visitor) {
    visitor.Field("baseValue", baseValue);
    visitor.Field("bonusPerLevel", bonusPerLevel);
  }
};

}  // namespace kv
