#pragma once

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"

namespace kv {

// The lifetime setting of a networked temporary object; it does nothing itself.
class TemporaryNetworkGob : public engine::Component {
 public:
  float timer = 0;

  void Fields(engine::FieldVisitor& visitor) override { visitor.Field("timer", timer); }
};

}  // namespace kv
