/*
 * The server step returns the state unchanged; the client step is empty.
 */
#include "world/Vegetal.h"

namespace kv {

EntityState Vegetal::UpdateServer() { return stateId(); }

void Vegetal::UpdateClient() {}

}  // namespace kv
