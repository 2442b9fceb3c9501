#pragma once

#include <cstdint>

#include "core/items/Item.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Animator;
}
namespace ui {
class Image;
class Text;
}  // namespace ui

namespace kv {

// The opening of a loot box: the closed box shakes for 2 to 5 whole seconds, a
// light reveals the item won, and a second later the window offers its close
// button, or the convert button with the coins the win was converted into. It
// trusts what the server sent and sends nothing; the buttons close it.
class UILootBox : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<ui::Image> image;
  engine::Ref<ui::Text> description;
  engine::Ref<engine::SceneObject> closeButton;
  engine::Ref<engine::SceneObject> closeButtonConvert;
  engine::Ref<ui::Text> blueCoinsText;
  // Its object carries the image of the box.
  engine::Ref<engine::Animator> animatorChest;
  engine::Ref<engine::Animator> animatorLight;
  Item itemResult;
  // Below 0: the win was not converted.
  std::int32_t convertBlueCoins = -1;

  // A second opening while one runs plays beside it; neither stops the other.
  void Show(const Item& chest, const Item& item, std::int32_t convertCoins);

  void Fields(engine::FieldVisitor& visitor) override;

 private:
  engine::Routine Opening();
};

}  // namespace kv
