#pragma once

#include <cstdint>

#include "core/tables/ExponentialWhole.h"

namespace kv {

using ExponentialInt = ExponentialWhole<std::int32_t>;

}  // namespace kv
