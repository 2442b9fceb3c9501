#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class SceneObject;
}

namespace kv {

// The invitation to rate the game: its panel opens 30 s after Show, the wait
// starting again on each call.
class UIRateApp : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> panel;
  static constexpr float kDelaySeconds = 30;

  void Show();
  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
