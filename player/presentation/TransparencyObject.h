#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace kv {

// Scenery the local player may walk behind: see-through while the player's
// true position lies inside the sprite, opaque again once it has left.
class TransparencyObject : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  bool isTransparent = false;
  static constexpr engine::Color32 transparentColor{255, 255, 255, 125};

  // Called by the local player's transparency routine for scenery near it.
  void CheckTransparent();

 protected:
  void Start() override;
  void Update() override;

 private:
  bool PlayerInside();
};

}  // namespace kv
