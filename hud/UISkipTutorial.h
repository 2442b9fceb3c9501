#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class SceneObject;
}
namespace ui {
class Button;
}

namespace kv {

class Player;

// The skip-tutorial offer: its panel shows while the local player is still at
// level 1, and its button asks the server to skip the tutorial.
class UISkipTutorial : public engine::Component {
 public:
  engine::Ref<ui::Button> button;
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<Player> player;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Update() override;
};

}  // namespace kv
