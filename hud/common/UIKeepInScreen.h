#pragma once

#include "engine/scene/Component.h"

namespace kv {

// Keeps its rectangle inside the screen, once a frame.
class UIKeepInScreen : public engine::Component {
 protected:
  void Update() override;
};

}  // namespace kv
