#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace kv {

class Entity;

// A paper-doll layer: it draws the frame of its own sheet that matches the frame
// its source animation shows, in front of or behind the body by the entity's
// facing.
class SubAnimation : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> sourceAnimation;
  engine::Ref<engine::SpriteRenderer> renderer;
  std::vector<const engine::Sprite*> spritesToAnimate;
  int layerDown = 0;
  int layerLeft = 0;
  int layerRight = 0;
  int layerUp = 0;
  engine::Ref<Entity> entity;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void LateUpdate() override;
};

}  // namespace kv
