#pragma once

#include "engine/scene/Object.h"
#include "ui/events/UiEvent.h"
#include "ui/widgets/Selectable.h"

namespace ui {

class ToggleGroup;

// On or off, switched by a click (or Return); its `graphic` (a check mark) shows
// only while on. In a group, turning one on turns the others off, and the one on
// stays on when clicked unless the group allows none.
class Toggle : public Selectable, public PointerClickHandler, public SubmitHandler {
 public:
  engine::Ref<Graphic> graphic;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void isOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  ToggleGroup* group() const { return group_.get(); }
  void group(ToggleGroup* value);

  void OnPointerClick(PointerEventData& event) override;
  void OnSubmit(BaseEventData& event) override;
  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(bool value, bool notify);
  void Flip();
  void ShowGraphic();

  bool isOn_ = true;
  engine::Ref<ToggleGroup> group_;
};

}  // namespace ui
