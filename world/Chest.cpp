#include "world/Chest.h"

namespace kv {

std::string Chest::UpdateServer() { return state(); }

void Chest::UpdateClient() {}

}  // namespace kv
