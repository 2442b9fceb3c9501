/*
 * Turns shapes in a graphic's own rectangle into vertices in layer space and adds them to the draw
 * list under the current clip. Quad and Polygon both go through Vertex, the one place where
 * position is mapped and the texture's y is turned.
 */
#include "ui/DrawContext.h"

#include <array>


namespace ui {

engine::Color32 DrawContext::Color(const engine::Color& color) const {
  return engine::Color{color.r, color.g, color.b, color.a * alpha}.ToColor32();
}

DrawVertex DrawContext::Vertex(engine::Vector2 local, engine::Vector2 uv, engine::Color32 color) const {
  // Frame coordinates count up from the bottom and the list's down from the top, so 0.25 becomes
  // 0.75.
  return {toLayer.Apply(local), color, {uv.x, 1 - uv.y}};
}

void DrawContext::Quad(const DrawTexture& texture, const engine::Rect& local, const UvRect& uv,
                       engine::Color32 color) {
  // Written as a negated comparison so that a NaN size is rejected too.
  if (!(local.width > 0) || !(local.height > 0)) return;
  list.AddQuad(texture, clip,
               {Vertex({local.x, local.y}, {uv.left, uv.bottom}, color),
                Vertex({local.x, local.yMax()}, {uv.left, uv.top}, color),
                Vertex({local.xMax(), local.yMax()}, {uv.right, uv.top}, color),
                Vertex({local.xMax(), local.y}, {uv.right, uv.bottom}, color)});
}

void DrawContext::Polygon(const DrawTexture& texture, std::span<const engine::Vector2> points,
                          const engine::Rect& local, engine::Color32 color) {
  if (points.size() < 3 || !(local.width > 0) || !(local.height > 0)) return;
  // Fans never hold more than the few corners of a filled rectangle.
  std::array<DrawVertex, 16> vertices;
  // A fan of 16 corners has 14 triangles.
  std::array<int, 3 * 14> indices;
  std::size_t n = std::min(points.size(), vertices.size());
  for (std::size_t i = 0; i < n; ++i) {
    engine::Vector2 uv{(points[i].x - local.x) / local.width, (points[i].y - local.y) / local.height};
    vertices[i] = Vertex(points[i], uv, color);
  }
  // Every triangle shares corner 0: four points give 0, 1, 2 and 0, 2, 3.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    indices[3 * (i - 1)] = 0;
    indices[3 * (i - 1) + 1] = static_cast<int>(i);
    indices[3 * (i - 1) + 2] = static_cast<int>(i + 1);
  }
  list.AddMesh(texture, clip, std::span(vertices.data(), n), std::span(indices.data(), 3 * (n - 2)));
}

}  // namespace ui
