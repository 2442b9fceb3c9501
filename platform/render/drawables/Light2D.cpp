#include "render/drawables/Light2D.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/scene/Transform.h"
#include "render/drawables/MaterialTint.h"

namespace engine {
namespace {

// Rings of vertex colours: the renderer blends linearly between them, so eight
// rings are enough for a falloff without visible steps at game sizes.
constexpr int kRings = 8;
constexpr int kSegments = 32;

}  // namespace

float Light2D::Falloff(float share) {
  if (!(share < 1)) return 0;
  if (share <= 0) return 1;
  // Smoothstep turned round: flat in the middle, no edge at the rim.
  return 1 - share * share * (3 - 2 * share);
}

void Light2D::BuildMesh(Mesh2D& mesh) const {
  if (!std::isfinite(range) || range <= 0 || !std::isfinite(intensity) || intensity <= 0) return;
  mesh.light = true;
  const Vector3 centre = transform().position();
  const Vector3 scale = transform().lossyScale();
  const auto ringColour = [&](int ring) {
    const float share = intensity * Falloff(static_cast<float>(ring) / kRings);
    Color32 c = ToBytes({color.r * share, color.g * share, color.b * share, 1});
    c.a = 0;  // what lies under it stays whole: see Mesh2D::light
    return c;
  };
  const auto point = [&](int ring, int k) {
    const float angle = 6.2831853f * static_cast<float>(k) / kSegments;
    const float r = range * static_cast<float>(ring) / kRings;
    return Vector2{centre.x + std::cos(angle) * r * scale.x, centre.y + std::sin(angle) * r * scale.y};
  };
  mesh.vertices.push_back({Vector2(centre), ringColour(0), {0, 0}});
  for (int ring = 1; ring <= kRings; ++ring)
    for (int k = 0; k < kSegments; ++k) mesh.vertices.push_back({point(ring, k), ringColour(ring), {0, 0}});
  // Vertex k of a ring, wrapping round; ring 0 is the centre.
  const auto at = [](int ring, int k) { return ring == 0 ? 0 : 1 + (ring - 1) * kSegments + k % kSegments; };
  for (int k = 0; k < kSegments; ++k) {
    for (int i : {at(0, k), at(1, k), at(1, k + 1)}) mesh.indices.push_back(i);
    for (int ring = 2; ring <= kRings; ++ring)
      for (int i : {at(ring - 1, k), at(ring, k), at(ring, k + 1), at(ring - 1, k), at(ring, k + 1), at(ring - 1, k + 1)})
        mesh.indices.push_back(i);
  }
}

void Light2D::Fields(FieldVisitor& visitor) {
  Drawable::Fields(visitor);
  visitor.Field("color", color);
  visitor.Field("intensity", intensity);
  visitor.Field("range", range);
}

}  // namespace engine
