/*
 * Builds a disc as a fan of triangles round the centre, or a ring as a band of quads, in world
 * space.
 */
#include "render/drawables/CircleDrawable.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/scene/Transform.h"
#include "render/drawables/MaterialTint.h"

namespace engine {

void CircleDrawable::BuildMesh(Mesh2D& mesh) const {
  if (!std::isfinite(radius) || radius <= 0) return;
  // At least 3 segments enclose an area, and the clamp also keeps the division in point from being
  // by zero.
  int count = std::clamp(segments, 3, 512);
  Vector3 centre = transform().position();
  Vector3 scale = transform().lossyScale();
  Color32 bytes = ToBytes(color);
  // Radius 0.5 with width 0.05 leaves a hole of 0.45; a width beyond the radius closes the hole.
  float inner = filled ? 0.0f : std::max(radius - (std::isfinite(width) ? width : 0.0f), 0.0f);
  auto point = [&](int k, float r) {
    float angle = 6.2831853f * static_cast<float>(k) / static_cast<float>(count);
    // Each axis has its own scale, so uneven scaling gives an ellipse.
    return Vector2{centre.x + std::cos(angle) * r * scale.x, centre.y + std::sin(angle) * r * scale.y};
  };
  for (int k = 0; k < count; ++k) {
    if (filled) mesh.AddTriangle(Vector2(centre), point(k, radius), point(k + 1, radius), bytes);
    else mesh.AddQuad(point(k, inner), point(k, radius), point(k + 1, radius), point(k + 1, inner), bytes);
  }
}

void CircleDrawable::Fields(FieldVisitor& visitor) {
  Drawable::Fields(visitor);
  visitor.Field("radius", radius);
  visitor.Field("color", color);
  visitor.Field("filled", filled);
  visitor.Field("width", width);
  visitor.Field("segments", segments);
}

}  // namespace engine
