#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace kv {

// Lower on screen draws in front: each frame the sprite's sorting order is
// -round((y + offset) * precision), halves to even.
class SortByDepth : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> renderer;
  int precision = 100;
  int offset = 0;

  static int SortingOrder(float y, int offset, int precision);

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Update() override;
};

}  // namespace kv
