#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Transform;
}

namespace kv {

// Takes the chosen coordinates of the target's position each frame (the minimap
// camera follows the local player this way).
class CopyPosition : public engine::Component {
 public:
  bool x = false;
  bool y = false;
  bool z = false;
  engine::Ref<engine::Transform> target;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Update() override;
};

}  // namespace kv
