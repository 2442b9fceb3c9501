#pragma once

#include "engine/scene/Component.h"
#include "engine/math/Vector2.h"

namespace kv {

// Carries its object along an arc to `endingPoint` (the flight of the numbers
// shown over living things): a quadratic curve through the midpoint raised by 2
// units, covered at `speed` times per second.
class CurveVelocity : public engine::Component {
 public:
  // Set by whoever creates the object.
  engine::Vector2 endingPoint;
  engine::Vector2 startingPoint;
  engine::Vector2 controlPoint;
  float count = 0;
  float speed = 2;

  // The point at t of the curve from point0 to point2 bent towards point1; each
  // blend clamps t to 0..1.
  static engine::Vector2 GetPoint(engine::Vector2 point0, engine::Vector2 point1, engine::Vector2 point2, float t);

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace kv
