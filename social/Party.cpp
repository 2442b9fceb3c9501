/*
 * Reads a party's leader and membership straight from its ordered name list.
 */
#include "social/Party.h"

#include <algorithm>

namespace kv {

const std::string& Party::master() const {
  // Static, so the returned reference outlives the call.
  static const std::string none;
  return members.empty() ? none : members.front();
}

bool Party::Contains(const std::string& memberName) const {
  return std::find(members.begin(), members.end(), memberName) != members.end();
}

}  // namespace kv
