#pragma once

#include <string>

#include "core/items/AmmoItem.h"
#include "core/items/EquipmentItem.h"

namespace kv {

// A weapon; projectile skills need it equipped, and its ammunition when it names one.
class WeaponItem : public EquipmentItem {
 public:
  // None: the weapon needs no ammunition.
  const AmmoItem* requiredAmmo = nullptr;

  // Adds {REQUIREDAMMO} (the ammunition's name; left as written without one).
  std::string ToolTip() const override;

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
