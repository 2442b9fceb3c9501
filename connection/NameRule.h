#pragma once

#include <string_view>

namespace kv {

// The rule of account and character names, "^[a-zA-Z0-9_]+$": ASCII letters,
// digits and underscores, at least one.
class NameRule {
 public:
  static bool Matches(std::string_view name);
};

}  // namespace kv
