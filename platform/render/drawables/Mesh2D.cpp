/*
 * Collects triangles as vertices plus indices into them. The Add methods append, so shapes pile up
 * in one mesh until Clear.
 */
#include "render/drawables/Mesh2D.h"

#include <algorithm>

namespace engine {

void Mesh2D::Clear() {
  sprite = nullptr;
  light = false;
  vertices.clear();
  indices.clear();
}

void Mesh2D::AddQuad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color32 color) {
  // The offset of this shape's first vertex: with 4 vertices present, the quad's indices become 4,
  // 5, 6 and 4, 6, 7.
  int first = static_cast<int>(vertices.size());
  vertices.push_back({a, color, {0, 0}});
  vertices.push_back({b, color, {1, 0}});
  vertices.push_back({c, color, {1, 1}});
  vertices.push_back({d, color, {0, 1}});
  for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(first + i);
}

void Mesh2D::AddTriangle(Vector2 a, Vector2 b, Vector2 c, Color32 color) {
  int first = static_cast<int>(vertices.size());
  for (Vector2 p : {a, b, c}) vertices.push_back({p, color, {0, 0}});
  for (int i : {0, 1, 2}) indices.push_back(first + i);
}

Bounds Mesh2D::bounds() const {
  if (vertices.empty()) return {};
  // Starts from a real vertex, as starting from zero would stretch the box to the origin.
  Vector2 low = vertices.front().position, high = low;
  for (const MeshVertex& v : vertices) {
    low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y)};
    high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y)};
  }
  return Bounds::FromMinMax(Vector3(low), Vector3(high));
}

}  // namespace engine
