#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace ui {
class Text;
}

namespace kv {

// Shows "v" and the application's version.
class VersionVisual : public engine::Component {
 public:
  engine::Ref<ui::Text> Text;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
};

}  // namespace kv
