#pragma once

#include <cstdint>

#include "core/SinglePrecision.h"
#include "core/WholeNumber.h"
#include "platform/engine/Fields.h"

namespace kv {

// A per-level 64-bit whole number that grows by a factor per level.
struct ExponentialLong {
  std::int64_t multiplier = 0;
  float baseValue = 0;

  // multiplier (as a float) * baseValue^(level - 1) in single precision, to the
  // nearest whole number with halves to even, held within the 64-bit range.
  std::int64_t Get(int level) const {
    const float growth = SinglePrecision::Pow(baseValue, static_cast<float>(std::int64_t{level} - 1));
    const float value = static_cast<float>(multiplier) * growth;
    return WholeNumber::RoundHalfToEven<std::int64_t>(value);
  }

  void Fields(engine::FieldVisitor& visitor) {
    visitor.Field("multiplier", multiplier);
    visitor.Field("baseValue", baseValue);
  }
};

}  // namespace kv
