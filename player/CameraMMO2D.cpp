#include "player/CameraMMO2D.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "player/PixelDensityCamera.h"

namespace kv {

void CameraMMO2D::StartCheck(float coeff) { StartRoutine(Check(coeff)); }

engine::Routine CameraMMO2D::Check(float coeff) {
  for (int push = 0; push < 3; ++push) {
    engine::Random& random = world().random();
    const float a = random.Range(0.01f, 0.04f);
    const float b = random.Range(0.01f, 0.04f);
    offset = {a * coeff, b * coeff};
    co_await engine::WaitForSeconds{0.05};
  }
  offset = {0, 0};
}

engine::Vector2 CameraMMO2D::Follow(engine::Vector2 from, engine::Vector2 goal, float deltaTime) const {
  const float t = std::clamp(deltaTime * damp, 0.0f, 1.0f);
  engine::Vector2 p{from.x + (goal.x - from.x) * t, from.y + (goal.y - from.y) * t};
  if (snapToGrid) {
    const PixelDensityCamera* density = pixelDensity.get();
    const float u = density ? density->pixelsToUnits * static_cast<float>(density->zoom) : 16.0f;
    // Halves go to the even pixel. A share of the way shorter than half a pixel
    // would round back to where the camera is, and it would stop some pixels short
    // of a player standing still (the more frames a second, the further): it
    // moves a whole pixel instead, until it sits on the goal's.
    const auto snap = [u](float start, float aim, float to) {
      const float at = std::nearbyint(start * u), last = std::nearbyint(aim * u);
      float pixel = std::nearbyint(to * u);
      if (pixel == at && last != at) pixel = at + (last > at ? 1.0f : -1.0f);
      return pixel / u;
    };
    p = {snap(from.x, goal.x, p.x), snap(from.y, goal.y, p.y)};
  }
  return p;
}

void CameraMMO2D::LateUpdate() {
  const engine::Transform* followed = target.get();
  if (!followed) return;
  const engine::Vector3 goal = followed->position();
  const engine::Vector3 at = transform().position();
  const engine::Vector2 p = Follow({at.x, at.y}, {goal.x + offset.x, goal.y + offset.y}, world().time().deltaTime);
  transform().position({p.x, p.y, at.z});
}

void CameraMMO2D::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("pixelDensity", pixelDensity);
  visitor.Field("snapToGrid", snapToGrid);
  visitor.Field("target", target);
  visitor.Field("offset", offset);
  visitor.Field("damp", damp);
}

}  // namespace kv
