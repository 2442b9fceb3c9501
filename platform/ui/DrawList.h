#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "ui/FontMetrics.h"

namespace ui {

// What the UI hands the renderer each frame, in draw order: layers (one per root
// canvas), each a run of commands; a command is a textured mesh or a run of glyphs,
// with the clip rectangle it is drawn in. The UI draws nothing itself.
//
// Coordinates: a screen layer is in window pixels, origin at the top-left corner,
// y down (SDL's space: vertices go to SDL_RenderGeometry as they are); a world layer
// is in world units, y up, for the renderer to map through its camera.
// Texture coordinates span the sprite's own frame: (0, 0) its top-left corner,
// (1, 1) its bottom-right. Colours are straight alpha, to be blended as usual.
// Everything a list views (sprite pointers, font and render-target names) stays
// valid until the next list is built or the scene changes.

// Laid out like SDL_Vertex: position, colour, texture coordinate.
struct DrawVertex {
  engine::Vector2 position;
  engine::Color32 color;
  engine::Vector2 uv;
};

// What a mesh samples: a sprite, a render target by name (a camera drawing into a
// texture), or neither (plain white: the vertex colours alone).
struct DrawTexture {
  const engine::Sprite* sprite = nullptr;
  std::string_view renderTarget;

  friend bool operator==(const DrawTexture& a, const DrawTexture& b) {
    return a.sprite == b.sprite && a.renderTarget == b.renderTarget;
  }
};

// Where a command may draw, in the layer's coordinates; `enabled` false: anywhere.
struct DrawClip {
  bool enabled = false;
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  friend bool operator==(const DrawClip&, const DrawClip&) = default;
};

// One glyph: its code point and the pen position on the baseline where it starts.
struct DrawGlyph {
  char32_t codePoint = 0;
  engine::Vector2 origin;
};

enum class DrawKind : std::uint8_t { Mesh, Glyphs };

struct DrawCommand {
  DrawKind kind = DrawKind::Mesh;
  DrawClip clip;
  // Mesh: vertices [firstVertex, firstVertex + vertexCount) and triangles from
  // indices [firstIndex, firstIndex + indexCount), each index counted from firstVertex.
  DrawTexture texture;
  std::uint32_t firstVertex = 0;
  std::uint32_t vertexCount = 0;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  // Glyphs: glyphs [firstGlyph, firstGlyph + glyphCount), all of one face and colour.
  // `face.size` is in canvas units; `scale` is layer units per canvas unit, so a
  // screen layer rasterises at face.size × scale pixels.
  FontFace face;
  float scale = 1;
  engine::Color32 color;
  std::uint32_t firstGlyph = 0;
  std::uint32_t glyphCount = 0;
};

enum class LayerSpace : std::uint8_t { Screen, World };

struct DrawLayer {
  LayerSpace space = LayerSpace::Screen;
  int sortingOrder = 0;
  std::uint32_t firstCommand = 0;
  std::uint32_t commandCount = 0;
};

// The list, and how the UI fills it (a renderer's tests may fill one by hand).
// Meshes that follow one another with the same texture and clip, and glyphs of the
// same face, colour and clip, join into one command. Clearing keeps the storage, so
// a steady frame allocates nothing.
class DrawList {
 public:
  const std::vector<DrawLayer>& layers() const { return layers_; }
  const std::vector<DrawCommand>& commands() const { return commands_; }
  const std::vector<DrawVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  const std::vector<DrawGlyph>& glyphs() const { return glyphs_; }

  void Clear();
  // Starts a layer; the commands added until the next one belong to it.
  void BeginLayer(LayerSpace space, int sortingOrder);
  // Triangles over the vertices; indices count from the first of them.
  void AddMesh(const DrawTexture& texture, const DrawClip& clip, std::span<const DrawVertex> vertices,
               std::span<const int> indices);
  // A quad of four corners in order around it (two triangles 0-1-2 and 2-3-0).
  void AddQuad(const DrawTexture& texture, const DrawClip& clip, const DrawVertex (&corners)[4]);
  void AddGlyph(const FontFace& face, float scale, engine::Color32 color, const DrawClip& clip, DrawGlyph glyph);

 private:
  DrawCommand& Command(DrawKind kind);

  std::vector<DrawLayer> layers_;
  std::vector<DrawCommand> commands_;
  std::vector<DrawVertex> vertices_;
  std::vector<int> indices_;
  std::vector<DrawGlyph> glyphs_;
};

}  // namespace ui
