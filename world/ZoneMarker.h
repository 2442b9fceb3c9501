#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/assets/Fields.h"

namespace kv {

// A marker on a trigger collider whose presence tells the living things inside
// where they stand, with the two colours the scene view draws its box in.
class ZoneMarker : public engine::Component {
 public:
  engine::Color gizmoColor{0, 1, 1, 0.25f};
  engine::Color gizmoWireColor{1, 1, 1, 0.8f};

  void Fields(engine::FieldVisitor& visitor) override {
    visitor.Field("gizmoColor", gizmoColor);
    visitor.Field("gizmoWireColor", gizmoWireColor);
  }
};

}  // namespace kv
