#pragma once

#include "engine/assets/Fields.h"
#include "engine/assets/Template.h"
#include "net/NetworkStartPosition.h"

namespace kv {

// A start position for the class its player template is named after.
class NetworkStartPositionForClass : public engine::NetworkStartPosition {
 public:
  const engine::Template* playerPrefab = nullptr;

  void Fields(engine::FieldVisitor& visitor) override {
    engine::NetworkStartPosition::Fields(visitor);
    visitor.Field("playerPrefab", playerPrefab);
  }
};

}  // namespace kv
