/*
 * Enters the UI's components in the engine's type registry, each under a name equal to its class
 * name and with the base it is filed under. The entries run from base to derived: a base from this
 * list stands above the types that name it.
 */
#include "ui/UiTypes.h"

#include "engine/EngineTypes.h"
#include "engine/assets/Reflection.h"
#include "ui/layout/ContentSizeFitter.h"
#include "ui/layout/GridLayoutGroup.h"
#include "ui/layout/HorizontalLayoutGroup.h"
#include "ui/layout/LayoutElement.h"
#include "ui/layout/VerticalLayoutGroup.h"
#include "ui/rect/Canvas.h"
#include "ui/rect/CanvasGroup.h"
#include "ui/rect/CanvasScaler.h"
#include "ui/rect/Mask.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Dropdown.h"
#include "ui/widgets/DropdownItem.h"
#include "ui/widgets/EventTrigger.h"
#include "ui/widgets/Image.h"
#include "ui/widgets/InputCaret.h"
#include "ui/widgets/InputField.h"
#include "ui/widgets/Joystick.h"
#include "ui/widgets/RawImage.h"
#include "ui/widgets/ScrollRect.h"
#include "ui/widgets/Scrollbar.h"
#include "ui/widgets/Slider.h"
#include "ui/widgets/Text.h"
#include "ui/widgets/Toggle.h"
#include "ui/widgets/ToggleGroup.h"

namespace ui {

void RegisterUiTypes() {
  using engine::Component;
  using engine::Types;
  // First, because the entries below build on the engine's Component.
  engine::RegisterEngineTypes();
  // Filed directly under Component: a rectangle is what a UiBehaviour holds, not one itself.
  Types::Register<RectTransform, Component>("RectTransform");
  Types::Register<UiBehaviour, Component>("UiBehaviour");
  Types::Register<Canvas, UiBehaviour>("Canvas");
  Types::Register<CanvasScaler, UiBehaviour>("CanvasScaler");
  Types::Register<CanvasGroup, UiBehaviour>("CanvasGroup");
  Types::Register<Mask, UiBehaviour>("Mask");
  Types::Register<LayoutElement, UiBehaviour>("LayoutElement");
  // Shared bases have entries too, so the chain has no gap: HorizontalLayoutGroup leads to
  // HorizontalOrVerticalLayoutGroup, then LayoutGroup, UiBehaviour and Component.
  Types::Register<LayoutGroup, UiBehaviour>("LayoutGroup");
  Types::Register<HorizontalOrVerticalLayoutGroup, LayoutGroup>("HorizontalOrVerticalLayoutGroup");
  Types::Register<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup>("HorizontalLayoutGroup");
  Types::Register<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup>("VerticalLayoutGroup");
  Types::Register<GridLayoutGroup, LayoutGroup>("GridLayoutGroup");
  Types::Register<ContentSizeFitter, UiBehaviour>("ContentSizeFitter");
  Types::Register<Graphic, UiBehaviour>("Graphic");
  Types::Register<Image, Graphic>("Image");
  Types::Register<RawImage, Graphic>("RawImage");
  Types::Register<Text, Graphic>("Text");
  // Base of the controls below that are filed as selectable; ToggleGroup and ScrollRect are not
  // among them and hang from UiBehaviour.
  Types::Register<Selectable, UiBehaviour>("Selectable");
  Types::Register<Button, Selectable>("Button");
  Types::Register<Toggle, Selectable>("Toggle");
  Types::Register<ToggleGroup, UiBehaviour>("ToggleGroup");
  Types::Register<Slider, Selectable>("Slider");
  Types::Register<Scrollbar, Selectable>("Scrollbar");
  Types::Register<ScrollRect, UiBehaviour>("ScrollRect");
  Types::Register<InputField, Selectable>("InputField");
  // The caret is filed as a graphic, unlike the field above, which is a Selectable.
  Types::Register<InputCaret, Graphic>("InputCaret");
  Types::Register<Dropdown, Selectable>("Dropdown");
  Types::Register<DropdownItem, Selectable>("DropdownItem");
  Types::Register<EventTrigger, UiBehaviour>("EventTrigger");
  Types::Register<Joystick, UiBehaviour>("Joystick");
}

}  // namespace ui
