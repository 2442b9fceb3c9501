#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace kv {

// On each lobby preview: pressing the pointer (the mouse or a finger) on its
// circle collider selects it, unless the press is on the interface.
class SelectableCharacter : public engine::Component {
 public:
  int index = -1;

  // The network manager's selection becomes this preview's index.
  void Select() const;
  // Whether a point of the world lies on the preview's circle.
  bool Covers(engine::Vector2 world) const;

 protected:
  void Update() override;
};

}  // namespace kv
