/*
 * Keeps a list of toggles without owning them, and turns the others off when one goes on.
 */
#include "ui/widgets/ToggleGroup.h"

#include <algorithm>

#include "engine/assets/Fields.h"
#include "ui/widgets/Toggle.h"

namespace ui {

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
  // Walks a copy, since listeners called by isOn may register or unregister toggles. The given
  // toggle must already be on, or the last of the others would refuse to go off.
  for (Toggle* other : std::vector<Toggle*>(toggles_))
    if (other != &toggle) other->isOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

void ToggleGroup::Register(Toggle& toggle) {
  if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) toggles_.push_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) { std::erase(toggles_, &toggle); }

void ToggleGroup::Fields(engine::FieldVisitor& visitor) { visitor.Field("allowSwitchOff", allowSwitchOff); }

}  // namespace ui
