#include "world/Vegetal.h"

namespace kv {

std::string Vegetal::UpdateServer() { return state(); }

void Vegetal::UpdateClient() {}

}  // namespace kv
