#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class TextLabel;
}

namespace kv {

// Keeps a second text (a shadow, an outline) saying what the first says.
class TextMeshCopyText : public engine::Component {
 public:
  engine::Ref<engine::TextLabel> source;
  engine::Ref<engine::TextLabel> destination;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Update() override;
};

}  // namespace kv
