/*
 * Enters the HUD's components in the type registry, each with its base type and a string that
 * repeats the class name exactly. The engine's types are registered first, then the window kit,
 * then the dialogs and pop-ups. A new HUD component needs its header included here and an entry of
 * its own.
 */
#include "hud/HudTypes.h"

#include "engine/EngineTypes.h"
#include "engine/assets/Reflection.h"
#include "hud/UIConfirmation.h"
#include "hud/UIInspect.h"
#include "hud/UILootBox.h"
#include "hud/UINewBuff.h"
#include "hud/UIPopup.h"
#include "hud/UIPopupTerritory.h"
#include "hud/UIRateApp.h"
#include "hud/UISkipTutorial.h"
#include "hud/UISoftPopup.h"
#include "hud/common/ExternalLink.h"
#include "hud/common/FillImageAnim.h"
#include "hud/common/UIDisablePanel.h"
#include "hud/common/UIDragAndDropable.h"
#include "hud/common/UIImageMouseoverColor.h"
#include "hud/common/UIKeepInScreen.h"
#include "hud/common/UIShowToolTip.h"
#include "hud/common/UISwitchButton.h"
#include "hud/common/UIWindow.h"
#include "hud/common/VersionVisual.h"

namespace kv {

void RegisterHudTypes() {
  using engine::Component;
  using engine::Types;
  // Runs ahead of the entries below, which build on the engine's Component.
  engine::RegisterEngineTypes();
  // The window kit.
  Types::Register<UIDragAndDropable, Component>("UIDragAndDropable");
  Types::Register<UIShowToolTip, Component>("UIShowToolTip");
  Types::Register<UIWindow, Component>("UIWindow");
  Types::Register<UIKeepInScreen, Component>("UIKeepInScreen");
  Types::Register<ExternalLink, Component>("ExternalLink");
  Types::Register<FillImageAnim, Component>("FillImageAnim");
  Types::Register<VersionVisual, Component>("VersionVisual");
  Types::Register<UIDisablePanel, Component>("UIDisablePanel");
  Types::Register<UIImageMouseoverColor, Component>("UIImageMouseoverColor");
  Types::Register<UISwitchButton, Component>("UISwitchButton");
  // Dialogs and pop-ups.
  Types::Register<UIConfirmation, Component>("UIConfirmation");
  // Comes before UISoftPopup and UIPopupTerritory, the two entries that name it as their base. Its
  // declaration arrives through one of the other HUD headers.
  Types::Register<UIToast, Component>("UIToast");
  Types::Register<UISoftPopup, UIToast>("UISoftPopup");
  Types::Register<UIPopupTerritory, UIToast>("UIPopupTerritory");
  // Derives from Component directly, so unlike UIPopupTerritory it is not a UIToast.
  Types::Register<UIPopup, Component>("UIPopup");
  Types::Register<UIRateApp, Component>("UIRateApp");
  Types::Register<UINewBuff, Component>("UINewBuff");
  Types::Register<UISkipTutorial, Component>("UISkipTutorial");
  Types::Register<UIInspect, Component>("UIInspect");
  Types::Register<UILootBox, Component>("UILootBox");
}

}  // namespace kv
