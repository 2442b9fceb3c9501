#pragma once

#include "platform/engine/Component.h"

namespace kv {

// A PvP area: players may fight here.
class PVPZone : public engine::Component {};

}  // namespace kv
