#pragma once

#include <cstdint>

#include "core/tables/ExponentialWhole.h"

namespace kv {

using ExponentialLong = ExponentialWhole<std::int64_t>;

}  // namespace kv
