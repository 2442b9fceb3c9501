#include "hud/HudTypes.h"

#include "hud/UINewBuff.h"
#include "hud/UISoftPopup.h"
#include "engine/EngineTypes.h"
#include "engine/assets/Reflection.h"

namespace kv {

void RegisterHudTypes() {
  using engine::Types;
  engine::RegisterEngineTypes();
  Types::Register<UISoftPopup, engine::Component>("UISoftPopup");
  Types::Register<UINewBuff, engine::Component>("UINewBuff");
}

}  // namespace kv
