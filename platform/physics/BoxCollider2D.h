#pragma once

#include "physics/Collider2D.h"

namespace engine {

// A rectangle of `size` centred on the collider's offset.
class BoxCollider2D final : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void size(Vector2 value);

  void Fields(FieldVisitor& visitor) override;
  void BuildShape(Vector2 scale, ColliderShapeSink& sink) const override;

 private:
  Vector2 size_{1, 1};
};

}  // namespace engine
