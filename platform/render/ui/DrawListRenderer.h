#pragma once

#include <SDL.h>

#include <vector>

#include "ui/DrawList.h"

namespace engine {

class FontLibrary;
class GlyphAtlas;
class RenderContext;
struct ViewTransform;

// Draws the UI's per-frame list: meshes with their sprites or render targets,
// glyph runs from the atlas, each command inside its clip. Screen layers are in
// window pixels; world layers go through the camera's view. A command with a
// point that is not a number, an index outside its vertices or an empty clip
// draws nothing.
class DrawListRenderer {
 public:
  DrawListRenderer(RenderContext& context, FontLibrary& fonts, GlyphAtlas& atlas);

  // The layers of the space; world layers need the view (none: they are skipped).
  void Draw(const ui::DrawList& list, ui::LayerSpace space, const ViewTransform* view = nullptr);

 private:
  void DrawMesh(const ui::DrawList& list, const ui::DrawCommand& command, const ViewTransform* view);
  void DrawGlyphs(const ui::DrawList& list, const ui::DrawCommand& command, const ViewTransform* view);
  // False when the clip leaves nothing to draw.
  bool Clip(const ui::DrawClip& clip, const ViewTransform* view);

  RenderContext& context_;
  FontLibrary& fonts_;
  GlyphAtlas& atlas_;
  std::vector<SDL_Vertex> vertices_;  // reused: no allocation per frame
};

}  // namespace engine
