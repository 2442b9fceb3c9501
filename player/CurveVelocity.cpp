/*
 * Start records where the object stands; each Update then advances count by speed times the frame
 * time and places the object at that share of the curve, with z set to 0.
 */
#include "player/CurveVelocity.h"

#include "engine/assets/Fields.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

namespace kv {

engine::Vector2 CurveVelocity::GetPoint(engine::Vector2 point0, engine::Vector2 point1, engine::Vector2 point2,
                                        float t) {
  return engine::Vector2::Lerp(engine::Vector2::Lerp(point0, point1, t), engine::Vector2::Lerp(point1, point2, t), t);
}

void CurveVelocity::Start() {
  const engine::Vector3 position = transform().position();
  startingPoint = {position.x, position.y};
}

void CurveVelocity::Update() {
  const engine::Vector3 position = transform().position();
  if (engine::Vector2{position.x, position.y} == endingPoint) return;
  // From (0, 0) to (4, 0) the control point is (2, 2), and the curve peaks at (2, 1) when count is
  // 0.5.
  controlPoint = startingPoint + (endingPoint - startingPoint) / 2 + engine::Vector2{0, 2};
  // The step that takes count past 1 still moves the object, and the clamped blends put it on
  // endingPoint.
  if (count >= 1) return;
  count += speed * engine::Time::deltaTime();
  const engine::Vector2 point = GetPoint(startingPoint, controlPoint, endingPoint, count);
  transform().position({point.x, point.y, 0});
}

void CurveVelocity::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("endingPoint", endingPoint);
  visitor.Field("startingPoint", startingPoint);
  visitor.Field("controlPoint", controlPoint);
  visitor.Field("count", count);
  visitor.Field("speed", speed);
}

}  // namespace kv
