#pragma once

#include "ui/widgets/Joystick.h"

namespace kv {

// The skill bar's stick for a skill aimed by dragging: let go, it asks the bar
// to cast at the marked target (releaseJoystick, which the bar reads and
// clears); cancelled, the drag casts nothing. Its background shows only while
// it is held.
class SpellJoystick : public ui::Joystick {
 public:
  bool releaseJoystick = false;
  bool wasCancel = false;

  void Cancel() override;
  void OnPointerDown(ui::PointerEventData& event) override;
  void OnPointerUp(ui::PointerEventData& event) override;
  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
};

}  // namespace kv
