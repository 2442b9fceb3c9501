#pragma once

#include "world/ZoneMarker.h"

namespace kv {

// No attacks by or on a living thing inside.
class SafeZone : public ZoneMarker {};

}  // namespace kv
