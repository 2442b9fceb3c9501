#pragma once

#include <cstdint>

#include "core/tables/SinglePrecision.h"
#include "engine/assets/Fields.h"

namespace kv {

// A per-level number that grows by a factor per level, in single precision.
struct ExponentialFloat {
  float multiplier = 0;
  float baseValue = 0;

  // multiplier * baseValue^(level - 1). A multiplier of 0 gives 0 at every
  // level, also where the power is infinite (base 0 below level 1).
  float Get(int level) const {
    if (multiplier == 0) return 0;
    const float growth = SinglePrecision::Pow(baseValue, static_cast<float>(std::int64_t{level} - 1));
    return multiplier * growth;
  }

  void Fields(engine::FieldVisitor& visitor) {
    visitor.Field("multiplier", multiplier);
    visitor.Field("baseValue", baseValue);
  }
};

}  // namespace kv
