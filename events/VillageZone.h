#pragma once

#include "world/ZoneMarker.h"

namespace kv {

// The village: living things inside have inVillage set.
class VillageZone : public ZoneMarker {};

}  // namespace kv
