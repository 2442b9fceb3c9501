#pragma once

#include <cstddef>
#include <string_view>

namespace kv {

// The rule of account and character names: one to `maxLength` ASCII letters,
// digits and underscores.
bool IsAllowedName(std::string_view name, std::size_t maxLength);

}  // namespace kv
