#include "connection/NameRule.h"

#include <re2/re2.h>

namespace kv {

bool NameRule::Matches(std::string_view name) {
  static const RE2 rule("^[a-zA-Z0-9_]+$");
  return RE2::FullMatch(name, rule);
}

}  // namespace kv
