#pragma once

#include "hud/TimedPopup.h"

namespace kv {

// The soft pop-up: refusals, successes and news from the server.
class UISoftPopup final : public TimedPopup {};

}  // namespace kv
