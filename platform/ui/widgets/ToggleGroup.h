#pragma once

#include <vector>

#include "ui/UiBehaviour.h"

namespace ui {

class Toggle;

// Toggles of which at most one is on (exactly one, unless it may switch off).
class ToggleGroup : public UiBehaviour {
 public:
  bool allowSwitchOff = false;

  // A member turned on: the others go off.
  void NotifyToggleOn(Toggle& toggle);
  bool AnyTogglesOn() const;
  const std::vector<Toggle*>& toggles() const { return toggles_; }
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);

  void Fields(engine::FieldVisitor& visitor) override;

 private:
  std::vector<Toggle*> toggles_;
};

}  // namespace ui
