#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "render/drawables/Mesh2D.h"

namespace engine {

// A component the scene renderer draws from the triangles it builds; it sorts
// among sprite renderers by the same layer and order.
class Drawable : public Component {
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  // Fills the mesh (cleared by the caller) in world space.
  virtual void BuildMesh(Mesh2D& mesh) const = 0;

  void Fields(FieldVisitor& visitor) override;
};

}  // namespace engine
