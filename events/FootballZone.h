#pragma once

#include "world/ZoneMarker.h"

namespace kv {

// The football arena: players inside have inFootball set; team mates may not hit each other there.
class FootballZone : public ZoneMarker {};

}  // namespace kv
