#include "world/Mount.h"

namespace kv {

EntityState Mount::UpdateServer() { return stateId(); }

void Mount::UpdateClient() {}

}  // namespace kv
