/*
 * Sets up a client's ambience state: the rating flag is read at construction, the pop-up windows
 * are searched by a separate, later call.
 */
#include "player/feedback/ClientAmbience.h"

#include "engine/runtime/Preferences.h"
#include "engine/scene/World.h"
#include "hud/UIPopupTerritory.h"
#include "hud/UISoftPopup.h"

namespace kv {

ClientAmbience::ClientAmbience(engine::World& world)
    : hasRateApp(world.preferences().GetInt("HasAlreadyRateKvr", 0) == 1) {}

void ClientAmbience::FindPopupWindows(engine::World& world) {
  uiSoftPopup = world.FindObjectOfType<UISoftPopup>(true);
  uiPopupTerritory = world.FindObjectOfType<UIPopupTerritory>(true);
}

}  // namespace kv
