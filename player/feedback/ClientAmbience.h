#pragma once

#include <cstdint>

#include "engine/scene/Object.h"

namespace engine {
class World;
}

namespace kv {

class UIPopupTerritory;
class UISoftPopup;

// What a client keeps between the server's pop-up and ambience calls: the
// pop-up windows (looked up once the local player starts: a pop-up that comes
// before that is lost), the last ambient light level and whether the rating
// invitation was shown. One per client world; the ambient light itself is the
// world's drawing setting.
struct ClientAmbience {
  explicit ClientAmbience(engine::World& world);

  engine::Ref<UISoftPopup> uiSoftPopup;
  engine::Ref<UIPopupTerritory> uiPopupTerritory;
  // 235 until the first level arrives.
  std::uint8_t lightAmbiant = 235;
  // Read once from the stored "HasAlreadyRateKvr".
  bool hasRateApp = false;

  // The local player's start.
  void FindPopupWindows(engine::World& world);
};

}  // namespace kv
