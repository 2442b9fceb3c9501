#pragma once

#include "engine/math/Vector2.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Transform;
}

namespace kv {

class PixelDensityCamera;

// The camera that follows the local player: late in each frame it closes the
// share frame time * damp of the way to the target (plus offset), and with
// snapToGrid sits on whole screen pixels. A hurt local player shakes it.
class CameraMMO2D : public engine::Component {
 public:
  engine::Ref<PixelDensityCamera> pixelDensity;
  bool snapToGrid = true;
  engine::Ref<engine::Transform> target;
  engine::Vector2 offset;
  float damp = 5;

  // Starts the shake; coeff 0 moves nothing, 1 the most.
  void StartCheck(float coeff);
  // Three pushes up and to the right of 0.01 to 0.04 times coeff, 0.05 s apart,
  // then back to no offset.
  engine::Routine Check(float coeff);
  // Where the camera goes from `from` this frame; with snapToGrid at least one
  // pixel nearer while the goal lies on another pixel.
  engine::Vector2 Follow(engine::Vector2 from, engine::Vector2 goal, float deltaTime) const;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void LateUpdate() override;
};

}  // namespace kv
