#pragma once

#include <string>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"

namespace kv {

// A networked temporary object's lifetime setting; on one that players build on
// the ground and may erase again, who built it.
class TemporaryNetworkGob : public engine::Component {
 public:
  float timer = 0;
  // Server: the player who built it; only that player's eraser removes it, and
  // an object nobody built (a scene's own) stays.
  std::string builder;

  void Fields(engine::FieldVisitor& visitor) override { visitor.Field("timer", timer); }
};

}  // namespace kv
