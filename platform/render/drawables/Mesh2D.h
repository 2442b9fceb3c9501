#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Sprite;

struct MeshVertex {
  Vector2 position;  // world units
  Color32 color;
  Vector2 uv;  // share of the sprite's frame, from its top-left corner
};

// Coloured triangles in world space, optionally textured by a sprite: what the
// line, circle and particle drawables give the renderer to draw.
struct Mesh2D {
  const Sprite* sprite = nullptr;
  // A light: what lies under it is brightened by (1 + the vertex colour), in
  // each channel up to white, instead of being covered.
  bool light = false;
  std::vector<MeshVertex> vertices;
  std::vector<int> indices;

  // Empty, untextured and blended again: one mesh serves every drawable in turn.
  void Clear();
  // Corners top-left, top-right, bottom-right, bottom-left; uvs span the whole sprite.
  void AddQuad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color32 color);
  void AddTriangle(Vector2 a, Vector2 b, Vector2 c, Color32 color);
  Bounds bounds() const;
};

}  // namespace engine
