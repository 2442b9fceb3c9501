#include "world/Npc.h"

namespace kv {

std::string Npc::UpdateServer() { return state(); }

void Npc::UpdateClient() {}

}  // namespace kv
