#pragma once

#include <cstdint>

#include "core/SinglePrecision.h"
#include "core/WholeNumber.h"
#include "platform/engine/Fields.h"

namespace kv {

// A per-level whole number that grows by a factor per level.
struct ExponentialInt {
  std::int32_t multiplier = 0;
  float baseValue = 0;

  // multiplier * baseValue^(level - 1) in single precision, to the nearest whole
  // number with halves to even, held within the 32-bit range.
  std::int32_t Get(int level) const {
    const float growth = SinglePrecision::Pow(baseValue, static_cast<float>(std::int64_t{level} - 1));
    const float value = static_cast<float>(multiplier) * growth;
    return WholeNumber::RoundHalfToEven<std::int32_t>(value);
  }

  void Fields(engine::FieldVisitor& visitor) {
    visitor.Field("multiplier", multiplier);
    visitor.Field("baseValue", baseValue);
  }
};

}  // namespace kv
