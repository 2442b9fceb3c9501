#pragma once

#include "engine/math/Color.h"
#include "render/drawables/Drawable.h"

namespace engine {

// A soft round light around its object over what is drawn under it: each
// channel is brightened by (1 + colour x intensity) at the centre, fading smoothly
// to no change at `range` (world units, scaled with the object). An intensity of
// 255 / ambient - 1 gives back the daylight colours at the centre; up to double.
class Light2D : public Drawable {
 public:
  Color color = Color::white();
  float intensity = 1;
  float range = 3;

  // The share of the light left at that share of the range: 1 at the centre, 0 from the rim on.
  static float Falloff(float share);

  void BuildMesh(Mesh2D& mesh) const override;
  void Fields(FieldVisitor& visitor) override;
};

}  // namespace engine
