#pragma once

#include "hud/TimedPopup.h"

namespace kv {

// The territory banner: the guild territory one enters.
class UIPopupTerritory final : public TimedPopup {};

}  // namespace kv
