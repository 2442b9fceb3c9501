#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace ui {
class Button;
class Text;
}  // namespace ui

namespace kv {

// One row of the login screen's server list.
class UIServerLabel : public engine::Component {
 public:
  engine::Ref<ui::Text> nameServer;
  engine::Ref<ui::Button> button;
  std::string ip;

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
