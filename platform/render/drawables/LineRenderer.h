#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/presentation/Material.h"
#include "render/drawables/Drawable.h"

namespace engine {

// A line through its points, in world space or in its object's space, its width
// and colour going from start to end; tinted by its material's "_Color".
class LineRenderer : public Drawable {
 public:
  std::vector<Vector3> positions{Vector3{0, 0, 0}, Vector3{0, 0, 1}};
  bool useWorldSpace = true;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  Material material;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void positionCount(int count);
  // Out-of-range indices change nothing and read as zero.
  void SetPosition(int index, const Vector3& position);
  Vector3 GetPosition(int index) const;

  void BuildMesh(Mesh2D& mesh) const override;
  void Fields(FieldVisitor& visitor) override;
};

}  // namespace engine
