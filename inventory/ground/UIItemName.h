#pragma once

#include "engine/input/KeyCode.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine
namespace ui {
class Button;
class Text;
}  // namespace ui

namespace kv {

class ItemDrop;
class Player;

// The name over a drop, shown while its key is held and the local player is
// near enough: the item's name in its definition's colour, with the amount when
// it is not 1. A click on it asks to pick the drop up. The label lies in a panel
// below this object (its own canvas), which is active only while it shows, so
// that a server's drops carry no live interface.
class UIItemName : public engine::Component {
 public:
  engine::KeyCode hotKey = engine::KeyCode::LeftAlt;
  float textVisibilityRange = 10;
  engine::Ref<ItemDrop> item;
  engine::Ref<ui::Button> label;
  engine::Ref<ui::Text> itemName;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show();
  void Hide();
  // The child of this object that holds the label.
  engine::SceneObject* Panel() const;

  engine::Ref<Player> player;
  engine::Ref<engine::Camera> mainCamera;
};

}  // namespace kv
