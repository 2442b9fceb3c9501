#pragma once

#include <string>

#include "engine/assets/Fields.h"
#include "engine/scene/Object.h"
#include "player/SubAnimation.h"

namespace kv {

// One equipment slot of the player: the category an item needs to go there, the
// class it is reserved for (empty for any), and the paper-doll layer that shows
// what it holds. The slot's default item comes with the equipment operations.
struct EquipmentInfo {
  std::string requiredCategory;
  engine::Ref<SubAnimation> location;
  std::string requiredClass;

  void Fields(engine::FieldVisitor& visitor) {
    visitor.Field("requiredCategory", requiredCategory);
    visitor.Field("location", location);
    visitor.Field("requiredClass", requiredClass);
  }
};

}  // namespace kv
