#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace kv {

// A button that shows its panel when hidden and hides it when shown.
class UISwitchButton : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> m_Panel;

  void EnableDisable();

  void Fields(engine::FieldVisitor& visitor) override;
  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;
};

}  // namespace kv
