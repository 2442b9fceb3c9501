#pragma once

#include "hud/UISingleton.h"
#include "hud/UIToast.h"

namespace kv {

// The toast of refusals, results and information over the game.
class UISoftPopup : public UIToast, public UISingleton<UISoftPopup> {
 protected:
  void Awake() override { Claim(*this); }
};

}  // namespace kv
