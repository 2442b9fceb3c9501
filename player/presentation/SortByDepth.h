#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class SortingGroup;
class SpriteRenderer;
}

namespace kv {

// Lower on screen draws in front: each frame the sprite's sorting order is
// -round((y + offset) * precision), halves to even. A character of many layers
// sorts through its sorting group instead: the whole doll goes before or after
// the scenery, and its layers keep their own orders among themselves.
class SortByDepth : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> renderer;
  engine::Ref<engine::SortingGroup> sortingGroup;
  int precision = 100;
  int offset = 0;

  static int SortingOrder(float y, int offset, int precision);

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Update() override;
};

}  // namespace kv
