#include "world/GuildFlag.h"

namespace kv {

std::string GuildFlag::UpdateServer() { return state(); }

void GuildFlag::UpdateClient() {}

}  // namespace kv
