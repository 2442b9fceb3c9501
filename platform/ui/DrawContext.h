#pragma once

#include <span>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "ui/DrawList.h"
#include "ui/FontMetrics.h"
#include "ui/SpriteMetrics.h"
#include "ui/rect/Affine2.h"

namespace ui {

// Part of a sprite's frame as fractions of its width from the left and of its
// height from the bottom (the UI's y is up; the list's texture coordinates are not).
struct UvRect {
  float left = 0;
  float bottom = 0;
  float right = 1;
  float top = 1;
};

// What a graphic draws with: the list, the map from its own rectangle's space to the
// layer's, the clip and the faded alpha of the canvas groups above it.
struct DrawContext {
  DrawList& list;
  FontMetrics& fonts;
  SpriteMetrics* sprites;
  Affine2 toLayer;
  DrawClip clip;
  float alpha = 1;
  double time = 0;  // unscaled seconds, for what blinks

  engine::Color32 Color(const engine::Color& color) const;
  // A vertex at a local point with texture coordinates in the frame (y up).
  DrawVertex Vertex(engine::Vector2 local, engine::Vector2 uv, engine::Color32 color) const;
  void Quad(const DrawTexture& texture, const engine::Rect& local, const UvRect& uv, engine::Color32 color);
  // A convex polygon of local points, as a fan; texture coordinates follow the
  // position inside `local` (the sprite stretched over the rectangle).
  void Polygon(const DrawTexture& texture, std::span<const engine::Vector2> points, const engine::Rect& local,
               engine::Color32 color);
};

}  // namespace ui
