#pragma once

#include <optional>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/assets/Fields.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Physics2DBody;

// Dynamic bodies are moved by the simulation and held back by what they meet;
// kinematic ones move only by their velocity and push dynamic ones aside; static
// ones do not move by themselves.
enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

template <>
struct EnumText<RigidbodyType2D> {
  static std::string_view Name(RigidbodyType2D type);
  static std::optional<RigidbodyType2D> Parse(std::string_view text);
};

// Puts its object under the 2D simulation. The world has no gravity (the game is
// seen from above). While enabled, the simulation writes the body's position and
// z rotation back to the object's transform after each fixed step.
class Rigidbody2D final : public Component {
 public:
  RigidbodyType2D bodyType() const { return bodyType_; }
  void bodyType(RigidbodyType2D value);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  // Collisions never turn the body.
  bool freezeRotation() const { return freezeRotation_; }
  void freezeRotation(bool value);

  Vector2 velocity() const;
  void velocity(Vector2 value);
  // Where the simulation has the body (the object's position while disabled).
  Vector2 position() const;
  // Moves the body to `position` during the next fixed step: a dynamic body on the
  // way is held back by what it meets, a kinematic one is not, a static one is put
  // there. Its velocity afterwards is what it was before. Ignored while the body
  // is not in the world.
  void MovePosition(Vector2 position);

  void Fields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2DWorld;

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  bool freezeRotation_ = false;
  Vector2 velocity_;  // kept here while the body is not in the world
  std::optional<Vector2> pendingMove_;
  Physics2DBody* body_ = nullptr;
};

}  // namespace engine
