#pragma once

#include "player/visuals/DelayedChange.h"

namespace kv {

// Shrinks its object back to scale 1 over `duration` seconds, `delay` seconds
// after it starts (a critical hit's number grows, then settles).
class TextMeshScaleSize : public DelayedChange {
 protected:
  void Start() override;
  void Update() override;
};

}  // namespace kv
