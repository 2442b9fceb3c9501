#include "hud/HudTypes.h"

#include "hud/UIDragAndDropable.h"
#include "hud/UINewBuff.h"
#include "hud/UIPopupTerritory.h"
#include "hud/UIRateApp.h"
#include "hud/UISkipTutorial.h"
#include "hud/UISoftPopup.h"
#include "engine/EngineTypes.h"
#include "engine/assets/Reflection.h"

namespace kv {

void RegisterHudTypes() {
  using engine::Types;
  engine::RegisterEngineTypes();
  Types::Register<TimedPopup, engine::Component>("TimedPopup");
  Types::Register<UISoftPopup, TimedPopup>("UISoftPopup");
  Types::Register<UIPopupTerritory, TimedPopup>("UIPopupTerritory");
  Types::Register<UIRateApp, engine::Component>("UIRateApp");
  Types::Register<UISkipTutorial, engine::Component>("UISkipTutorial");
  Types::Register<UINewBuff, engine::Component>("UINewBuff");
  Types::Register<UIDragAndDropable, ui::UiBehaviour>("UIDragAndDropable");
}

}  // namespace kv
