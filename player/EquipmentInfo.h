#pragma once

#include <string>

#include "engine/assets/Fields.h"
#include "core/items/ScriptableItemAndAmount.h"
#include "engine/scene/Object.h"
#include "player/SubAnimation.h"

namespace kv {

// One equipment slot of the player: the category an item needs to go there, the
// class it is reserved for (empty for any), the paper-doll layer that shows
// what it holds, and what a new character wears there.
struct EquipmentInfo {
  std::string requiredCategory;
  engine::Ref<SubAnimation> location;
  std::string requiredClass;
  ScriptableItemAndAmount defaultItem{nullptr, 0, 0};

  void Fields(engine::FieldVisitor& visitor) {
    visitor.Field("requiredCategory", requiredCategory);
    visitor.Field("location", location);
    visitor.Field("requiredClass", requiredClass);
    visitor.Field("defaultItem", defaultItem);
  }
};

}  // namespace kv
