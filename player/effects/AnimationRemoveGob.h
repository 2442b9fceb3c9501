#pragma once

#include "engine/scene/Component.h"

namespace kv {

// Removes its object: an event of an animation's last frame.
class AnimationRemoveGob : public engine::Component {
 public:
  void RemoveGob();
};

}  // namespace kv
