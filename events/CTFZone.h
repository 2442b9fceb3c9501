#pragma once

#include "world/ZoneMarker.h"

namespace kv {

// The capture-the-flag arena: players inside have inCTF set; team mates may not hit each other there.
class CTFZone : public ZoneMarker {};

}  // namespace kv
