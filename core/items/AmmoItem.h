#pragma once

#include "core/items/EquipmentItem.h"

namespace kv {

// Ammunition worn in an equipment slot and used up by the projectile skills of
// weapons that require it.
class AmmoItem : public EquipmentItem {};

}  // namespace kv
