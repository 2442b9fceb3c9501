/*
 * The server step returns the current state, so it starts no transition.
 */
#include "world/Npc.h"

namespace kv {

EntityState Npc::UpdateServer() { return stateId(); }

void Npc::UpdateClient() {}

}  // namespace kv
