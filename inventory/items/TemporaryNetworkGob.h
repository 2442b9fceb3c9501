#pragma once

#include <string>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"

namespace kv {

// Marks an object that players build on the ground and may erase again.
class TemporaryNetworkGob : public engine::Component {
 public:
  float timer = 0;
  // Server: the player who built it; only that player's eraser removes it, and
  // an object nobody built (a scene's own) stays.
  std::string builder;

  void Fields(engine::FieldVisitor& visitor) override { visitor.Field("timer", timer); }
};

}  // namespace kv
