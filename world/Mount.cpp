#include "world/Mount.h"

namespace kv {

std::string Mount::UpdateServer() { return state(); }

void Mount::UpdateClient() {}

}  // namespace kv
