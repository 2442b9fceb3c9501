/*
 * Combines pointer, selection and usability into one state and fades the target graphic to that
 * state's tint. The event handlers record their flag and call Refresh, which asks Evaluate for the
 * state and stops if it is already shown. DetectChanges takes the same path, so a change of
 * `interactable` or of a canvas group needs no event. Enabling and disabling join and leave the
 * event system's list and clear shown_, which forces the tint to be applied again.
 */
#include "ui/widgets/Selectable.h"

#include "engine/assets/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "ui/events/EventSystem.h"
#include "ui/events/PointerEventData.h"
#include "ui/rect/CanvasGroup.h"
#include "ui/widgets/Graphic.h"

namespace ui {

void ColorBlock::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("normalColor", normalColor);
  visitor.Field("highlightedColor", highlightedColor);
  visitor.Field("pressedColor", pressedColor);
  visitor.Field("selectedColor", selectedColor);
  visitor.Field("disabledColor", disabledColor);
  visitor.Field("colorMultiplier", colorMultiplier);
  visitor.Field("fadeDuration", fadeDuration);
}

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  // The walk starts at the element's own rectangle. A group that ignores its parents still has its
  // own say before it ends the walk.
  for (const RectTransform* rect = rectTransform(); rect; rect = rect->parentRect()) {
    const CanvasGroup* group = rect->canvasGroup();
    if (!group) continue;
    if (!group->interactable) return false;
    if (group->ignoreParentGroups) break;
  }
  return true;
}

void Selectable::Select() {
  EventSystem& events = world().Get<EventSystem>();
  events.SetSelectedGameObject(&sceneObject());
}

// The order of the tests is the precedence. A press that slides off the element is no longer
// Pressed and shows as Selected or Normal until the pointer returns.
Selectable::State Selectable::Evaluate() const {
  if (!IsInteractable()) return State::Disabled;
  if (pointerDown_ && pointerInside_) return State::Pressed;
  if (selected_) return State::Selected;
  if (pointerInside_) return State::Highlighted;
  return State::Normal;
}

void Selectable::Refresh(bool instant) {
  State state = Evaluate();
  if (shown_ && state == state_) return;
  state_ = state;
  shown_ = true;
  Graphic* target = targetGraphic.get();
  if (transition != Transition::ColorTint || !target) return;
  // Indexed by the state below, so the order must match State: Pressed is 2 and picks
  // pressedColor.
  const engine::Color* tints[] = {&colors.normalColor, &colors.highlightedColor, &colors.pressedColor,
                                  &colors.selectedColor, &colors.disabledColor};
  engine::Color tint = *tints[static_cast<int>(state)];
  float m = colors.colorMultiplier;
  // The multiplier scales alpha too: a disabled alpha of 0.5 with a multiplier of 2 becomes 1.
  target->CrossFadeColor({tint.r * m, tint.g * m, tint.b * m, tint.a * m}, instant ? 0 : colors.fadeDuration);
}

void Selectable::OnPointerDown(PointerEventData& event) {
  if (event.button != InputButton::Left) return;
  if (IsInteractable()) Select();
  // Recorded even when not usable, so an element that becomes usable during the press can show as
  // Pressed.
  pointerDown_ = true;
  Refresh(false);
}

void Selectable::OnPointerUp(PointerEventData& event) {
  if (event.button != InputButton::Left) return;
  pointerDown_ = false;
  Refresh(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  Refresh(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  Refresh(false);
}

void Selectable::OnSelect(BaseEventData&) {
  selected_ = true;
  Refresh(false);
}

void Selectable::OnDeselect(BaseEventData&) {
  selected_ = false;
  Refresh(false);
}

void Selectable::Awake() {
  UiBehaviour::Awake();
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  UiBehaviour::OnEnable();
  world().Get<EventSystem>().AddSelectable(*this);
  // OnDisable cleared the flag, so it is read back from the event system, whose selection may
  // already be this object.
  selected_ = world().Get<EventSystem>().currentSelectedGameObject() == &sceneObject();
  shown_ = false;
  Refresh(true);
}

void Selectable::OnDisable() {
  UiBehaviour::OnDisable();
  // Find with a null check, unlike the Get in OnEnable, lets this run in a world that has no event
  // system.
  if (EventSystem* events = world().Find<EventSystem>()) events->RemoveSelectable(*this);
  pointerDown_ = pointerInside_ = selected_ = false;
  shown_ = false;
  Refresh(true);
}

void Selectable::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("interactable", interactable);
  visitor.Field("transition", transition);
  visitor.Field("colors", colors);
  visitor.Field("targetGraphic", targetGraphic);
}

}  // namespace ui
