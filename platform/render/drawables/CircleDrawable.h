#pragma once

#include "engine/math/Color.h"
#include "render/drawables/Drawable.h"

namespace engine {

// A disc, or a ring of the given width, around its object, scaled with it.
class CircleDrawable : public Drawable {
 public:
  float radius = 0.5f;
  Color color = Color::white();
  bool filled = true;
  float width = 0.05f;  // of the ring
  int segments = 32;

  void BuildMesh(Mesh2D& mesh) const override;
  void Fields(FieldVisitor& visitor) override;
};

}  // namespace engine
