#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace ui {
class Text;
}

namespace kv {

// A short message in a colour that hides 5 s after it was last shown; a second
// message replaces the first at once and restarts the time. The toast and the
// territory banner are both one.
class UIToast : public engine::Component {
 public:
  static constexpr float kShownSeconds = 5;

  engine::Ref<engine::SceneObject> panel;
  engine::Ref<ui::Text> messageText;
  engine::RoutineId coroutine;

  void Show(const std::string& message, engine::Color color);
  engine::Routine HidePopup(float delay);

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
