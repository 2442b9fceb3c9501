#pragma once

#include "world/ZoneMarker.h"

namespace kv {

// A guild PvP area: players may fight here, except members of one guild.
class PvpGuildZone : public ZoneMarker {};

}  // namespace kv
