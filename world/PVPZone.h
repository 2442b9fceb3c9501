#pragma once

#include "engine/scene/Component.h"

namespace kv {

// A PvP area: players may fight here.
class PVPZone : public engine::Component {};

}  // namespace kv
