/*
 * Turns a list of points into one coloured quad per segment, with width and colour blended from
 * start to end. The point accessors and Fields keep the list within kMaxPoints, while BuildMesh
 * takes the points as they stand and flattens them to x and y.
 */
#include "render/drawables/LineRenderer.h"

#include <algorithm>

#include "engine/assets/Fields.h"
#include "engine/scene/Transform.h"
#include "render/drawables/MaterialTint.h"

namespace engine {
namespace {
constexpr int kMaxPoints = 4096;

Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

// A negative count empties the list; growing it adds zero points at the end.
void LineRenderer::positionCount(int count) { positions.resize(static_cast<std::size_t>(std::clamp(count, 0, kMaxPoints))); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[static_cast<std::size_t>(index)] : Vector3{};
}

void LineRenderer::BuildMesh(Mesh2D& mesh) const {
  // A single point has no direction to widen across.
  if (positions.size() < 2) return;
  Color tint = MaterialTint(material);
  std::size_t last = positions.size() - 1;
  for (std::size_t i = 0; i < last; ++i) {
    Vector2 a = useWorldSpace ? Vector2(positions[i]) : Vector2(transform().TransformPoint(positions[i]));
    Vector2 b = useWorldSpace ? Vector2(positions[i + 1]) : Vector2(transform().TransformPoint(positions[i + 1]));
    Vector2 along = (b - a).normalized();
    // Points that coincide in x and y give no direction, so the segment is skipped. The two
    // default points differ only in z and therefore draw nothing.
    if (along == Vector2::zero()) continue;
    // The blend goes by point index, not by distance: with four points the shares are 0, 1/3, 2/3
    // and 1, however far apart they lie.
    float t0 = static_cast<float>(i) / static_cast<float>(last), t1 = static_cast<float>(i + 1) / static_cast<float>(last);
    // The direction turned a quarter to the left; half the width goes to either side of the line.
    Vector2 side{-along.y, along.x};
    float w0 = (startWidth + (endWidth - startWidth) * t0) / 2, w1 = (startWidth + (endWidth - startWidth) * t1) / 2;
    Color32 c0 = ToBytes(Multiply(Lerp(startColor, endColor, t0), tint));
    Color32 c1 = ToBytes(Multiply(Lerp(startColor, endColor, t1), tint));
    // Indices count from the vertices already in the mesh, so this must be read before the four
    // are added.
    int first = static_cast<int>(mesh.vertices.size());
    mesh.vertices.push_back({a + side * w0, c0, {}});
    mesh.vertices.push_back({b + side * w1, c1, {}});
    mesh.vertices.push_back({b - side * w1, c1, {}});
    mesh.vertices.push_back({a - side * w0, c0, {}});
    for (int k : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(first + k);
  }
}

void LineRenderer::Fields(FieldVisitor& visitor) {
  Drawable::Fields(visitor);
  visitor.Field("positions", positions);
  visitor.Field("useWorldSpace", useWorldSpace);
  visitor.Field("startWidth", startWidth);
  visitor.Field("endWidth", endWidth);
  visitor.Field("startColor", startColor);
  visitor.Field("endColor", endColor);
  visitor.Field("material", material);
  // Comes after the visit, so that a longer list filled in by the visitor is cut too.
  if (positions.size() > kMaxPoints) positions.resize(kMaxPoints);
}

}  // namespace engine
