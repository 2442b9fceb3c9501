#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace kv {

// Shows its panel exactly while a local player exists.
class UIDisablePanel : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> Panel;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Update() override;
};

}  // namespace kv
