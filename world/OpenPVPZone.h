#pragma once

#include "engine/scene/Component.h"

namespace kv {

// An open PvP area: players may fight here, except those under peace; guild flags are planted here.
class OpenPVPZone : public engine::Component {};

}  // namespace kv
