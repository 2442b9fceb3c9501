#pragma once

#include "engine/scene/Component.h"
#include "engine/runtime/Routine.h"
#include "engine/math/Vector2.h"

namespace kv {

// The camera that follows the local player. For now it holds the shake that a
// hurt local player starts; following the target with damping and pixel
// snapping comes with the camera's own behaviour, which adds `offset` to the goal.
class CameraMMO2D : public engine::Component {
 public:
  engine::Vector2 offset;

  // Starts the shake; coeff 0 moves nothing, 1 the most.
  void StartCheck(float coeff);
  // Three pushes up and to the right of 0.01 to 0.04 times coeff, 0.05 s apart,
  // then back to no offset.
  engine::Routine Check(float coeff);

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
