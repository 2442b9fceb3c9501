#pragma once

#include <cstdint>

#include "core/tables/SinglePrecision.h"
#include "core/tables/WholeNumber.h"
#include "engine/assets/Fields.h"

namespace kv {

// A per-level whole number that grows by a factor per level (ExponentialInt,
// ExponentialLong).
template <class Whole>
struct ExponentialWhole {
  Whole multiplier = 0;
  float baseValue = 0;

  // multiplier (as a float) * baseValue^(level - 1) in single precision, to the
  // nearest whole number with halves to even, held within the range of Whole.
  Whole Get(int level) const {
    const float growth = SinglePrecision::Pow(baseValue, static_cast<float>(std::int64_t{level} - 1));
    const float value = static_cast<float>(multiplier) * growth;
    return WholeNumber::RoundHalfToEven<Whole>(value);
  }

  void Fields(engine::FieldVisitor& visitor) {
    visitor.Field("multiplier", multiplier);
    visitor.Field("baseValue", baseValue);
  }
};

}  // namespace kv
