/*
 * Adds a release signal and a cancel mark to the base joystick. Pressing clears the mark,
 * cancelling sets it, and letting go raises the signal only for a press that was held and not
 * cancelled.
 */
#include "player/effects/SpellJoystick.h"

#include "engine/assets/Fields.h"

namespace kv {

void SpellJoystick::Start() {
  Joystick::Start();
  ShowBackground(false);
}

void SpellJoystick::OnPointerDown(ui::PointerEventData& event) {
  if (!interactable) return;
  ShowBackground(true);
  Joystick::OnPointerDown(event);
  wasCancel = false;
}

// pressed() is tested before the base class handles the release, so that it still tells about this
// press.
void SpellJoystick::OnPointerUp(ui::PointerEventData& event) {
  // A press the stick did not take releases nothing either.
  if (!wasCancel && pressed()) releaseJoystick = true;
  ShowBackground(false);
  Joystick::OnPointerUp(event);
}

void SpellJoystick::Cancel() {
  wasCancel = true;
  ShowBackground(false);
  Joystick::Cancel();
}

void SpellJoystick::Fields(engine::FieldVisitor& visitor) {
  Joystick::Fields(visitor);
  visitor.Field("releaseJoystick", releaseJoystick);
  visitor.Field("wasCancel", wasCancel);
}

}  // namespace kv
