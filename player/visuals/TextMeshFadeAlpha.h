#pragma once

#include "engine/scene/Object.h"
#include "player/visuals/DelayedChange.h"

namespace engine {
class TextLabel;
}

namespace kv {

// Fades a text out over `duration` seconds, `delay` seconds after it starts.
class TextMeshFadeAlpha : public DelayedChange {
 public:
  engine::Ref<engine::TextLabel> text;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace kv
