/*
 * Holds an on or off value that clicks and submits flip, shows it through a mark and keeps it in
 * step with a group. Set stores the value before it calls the group, which turns the other members
 * off through their own Set. A toggle is registered only while enabled.
 */
#include "ui/widgets/Toggle.h"

#include "engine/assets/Fields.h"
#include "ui/events/PointerEventData.h"
#include "ui/widgets/Graphic.h"
#include "ui/widgets/ToggleGroup.h"

namespace ui {

void Toggle::group(ToggleGroup* value) {
  if (ToggleGroup* old = group_.get()) old->Unregister(*this);
  group_ = value;
  // A disabled toggle just remembers the group; OnEnable registers it later.
  if (value && isActiveAndEnabled()) {
    value->Register(*this);
    if (isOn_) value->NotifyToggleOn(*this);
  }
}

void Toggle::Set(bool value, bool notify) {
  if (value == isOn_) return;
  isOn_ = value;
  // In a group that allows none off, the last one on stays on.
  ToggleGroup* members = group_.get();
  // isOn_ already holds the new value here, so when the last one goes off AnyTogglesOn finds none
  // and it is put back on.
  if (members && members->isActiveAndEnabled() && isActiveAndEnabled() &&
      (isOn_ || (!members->allowSwitchOff && !members->AnyTogglesOn()))) {
    isOn_ = true;
    members->NotifyToggleOn(*this);
  }
  ShowGraphic();
  // If the group put the toggle back on, nothing changed for listeners and no event is raised.
  if (notify && isOn_ == value) onValueChanged.Invoke(isOn_);
}

void Toggle::Flip() {
  if (isActiveAndEnabled() && IsInteractable()) isOn(!isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* mark = graphic.get()) mark->enabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& event) {
  if (event.button == InputButton::Left) Flip();
}

void Toggle::OnSubmit(BaseEventData&) { Flip(); }

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
  if (ToggleGroup* members = group_.get()) {
    members->Register(*this);
    if (isOn_) members->NotifyToggleOn(*this);
  }
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* members = group_.get()) members->Unregister(*this);
}

void Toggle::Fields(engine::FieldVisitor& visitor) {
  Selectable::Fields(visitor);
  visitor.Field("isOn", isOn_);
  visitor.Field("graphic", graphic);
  visitor.Field("group", group_);
  visitor.Field("onValueChanged", onValueChanged.persistentCalls);
}

}  // namespace ui
