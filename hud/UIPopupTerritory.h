#pragma once

#include "hud/UISingleton.h"
#include "hud/UIToast.h"

namespace kv {

// The banner of territory messages, the toast's twin.
class UIPopupTerritory : public UIToast, public UISingleton<UIPopupTerritory> {
 protected:
  void Awake() override { Claim(*this); }
};

}  // namespace kv
