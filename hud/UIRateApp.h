#pragma once

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace kv {

// The rate-the-app panel, opened 30 s after it is asked for.
class UIRateApp : public engine::Component {
 public:
  static constexpr float kDelay = 30;

  engine::Ref<engine::SceneObject> panel;
  engine::RoutineId coroutine;

  void Show();
  engine::Routine ShowPopup();

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
