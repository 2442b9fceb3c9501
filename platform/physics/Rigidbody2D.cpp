/*
 * Keeps a rigid body's settings and mirrors them onto its simulated body. body_ decides the path:
 * while it is set, setters also update the simulation and getters read from it; otherwise the
 * stored fields or the transform answer. This class doesn't assign body_ itself; enabling and
 * disabling go through Physics2DWorld.
 */
#include "physics/Rigidbody2D.h"

#include "engine/scene/World.h"
#include "physics/Physics2DBody.h"
#include "physics/Physics2DWorld.h"

namespace engine {

std::string_view EnumText<RigidbodyType2D>::Name(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic: return "Dynamic";
    case RigidbodyType2D::Kinematic: return "Kinematic";
    case RigidbodyType2D::Static: return "Static";
  }
  return {};
}

std::optional<RigidbodyType2D> EnumText<RigidbodyType2D>::Parse(std::string_view text) {
  for (auto type : {RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic, RigidbodyType2D::Static})
    if (Name(type) == text) return type;
  return std::nullopt;
}

void Rigidbody2D::bodyType(RigidbodyType2D value) {
  bodyType_ = value;
  if (body_) world().Get<Physics2DWorld>().ApplyBodyType(*body_);
}

void Rigidbody2D::freezeRotation(bool value) {
  freezeRotation_ = value;
  if (body_) world().Get<Physics2DWorld>().ApplyBodyType(*body_);
}

Vector2 Rigidbody2D::velocity() const { return body_ ? ToVector2(body_->body->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::velocity(Vector2 value) {
  // A NaN or infinite component drops the whole call, so the previous velocity stays.
  if (!value.IsFinite()) return;
  velocity_ = value;
  if (body_) body_->body->SetLinearVelocity(ToB2(value));
}

Vector2 Rigidbody2D::position() const {
  if (body_) return ToVector2(body_->body->GetPosition());
  return transform().position();
}

void Rigidbody2D::MovePosition(Vector2 position) {
  // Only records the target. A second call before it is consumed replaces the first.
  if (body_) pendingMove_ = position;
}

void Rigidbody2D::Fields(FieldVisitor& visitor) {
  visitor.Field("bodyType", bodyType_);
  visitor.Field("freezeRotation", freezeRotation_);
}

void Rigidbody2D::OnEnable() { world().Get<Physics2DWorld>().Add(*this); }

void Rigidbody2D::OnDisable() {
  // Without a body there is nothing to remove, so disabling is then a no-op.
  if (body_) world().Get<Physics2DWorld>().Remove(*this);
}

}  // namespace engine
