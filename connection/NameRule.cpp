/*
 * Checks the length first, then a pattern compiled once, whose + refuses empty names.
 */
#include "connection/NameRule.h"

#include <re2/re2.h>

namespace kv {

bool IsAllowedName(std::string_view name, std::size_t maxLength) {
  static const RE2 pattern("^[a-zA-Z0-9_]+$");
  return name.size() <= maxLength && RE2::FullMatch(name, pattern);
}

}  // namespace kv
