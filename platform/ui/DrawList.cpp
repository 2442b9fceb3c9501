/*
 * Collects what the UI draws into flat arrays of vertices, indices and glyphs, with commands that
 * name ranges in them and layers that name ranges of commands. An addition extends the last
 * command when its state matches, or else opens one through Command, which also counts it into the
 * current layer. Ranges are offsets rather than pointers, so they stay right when the arrays grow.
 */
#include "ui/DrawList.h"

namespace ui {

void DrawList::Clear() {
  layers_.clear();
  commands_.clear();
  vertices_.clear();
  indices_.clear();
  glyphs_.clear();
}

void DrawList::BeginLayer(LayerSpace space, int sortingOrder) {
  layers_.push_back({space, sortingOrder, static_cast<std::uint32_t>(commands_.size()), 0});
}

DrawCommand& DrawList::Command(DrawKind kind) {
  // A command added before any layer was begun opens a screen layer of order 0, so that
  // layers_.back() exists.
  if (layers_.empty()) BeginLayer(LayerSpace::Screen, 0);
  commands_.push_back({});
  commands_.back().kind = kind;
  ++layers_.back().commandCount;
  return commands_.back();
}

void DrawList::AddMesh(const DrawTexture& texture, const DrawClip& clip, std::span<const DrawVertex> vertices,
                       std::span<const int> indices) {
  if (vertices.empty() || indices.empty()) return;
  DrawCommand* command = nullptr;
  // The last command may be extended only if it belongs to the current layer; right after
  // BeginLayer, commands_.back() is still the previous layer's, or there is none.
  if (!layers_.empty() && layers_.back().commandCount > 0) {
    DrawCommand& last = commands_.back();
    if (last.kind == DrawKind::Mesh && last.texture == texture && last.clip == clip) command = &last;
  }
  if (!command) {
    command = &Command(DrawKind::Mesh);
    command->texture = texture;
    command->clip = clip;
    command->firstVertex = static_cast<std::uint32_t>(vertices_.size());
    command->firstIndex = static_cast<std::uint32_t>(indices_.size());
  }
  // Read before vertexCount grows: a second quad joining a command of 4 vertices stores 0 1 2 2 3
  // 0 as 4 5 6 6 7 4.
  const int base = static_cast<int>(command->vertexCount);
  for (int index : indices) indices_.push_back(base + index);
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  command->vertexCount += static_cast<std::uint32_t>(vertices.size());
  command->indexCount += static_cast<std::uint32_t>(indices.size());
}

void DrawList::AddQuad(const DrawTexture& texture, const DrawClip& clip, const DrawVertex (&corners)[4]) {
  static constexpr int kQuad[] = {0, 1, 2, 2, 3, 0};
  AddMesh(texture, clip, corners, kQuad);
}

void DrawList::AddGlyph(const FontFace& face, float scale, engine::Color32 color, const DrawClip& clip,
                        DrawGlyph glyph) {
  DrawCommand* command = nullptr;
  if (!layers_.empty() && layers_.back().commandCount > 0) {
    DrawCommand& last = commands_.back();
    if (last.kind == DrawKind::Glyphs && last.face == face && last.scale == scale && last.color == color &&
        last.clip == clip)
      command = &last;
  }
  if (!command) {
    command = &Command(DrawKind::Glyphs);
    command->face = face;
    command->scale = scale;
    command->color = color;
    command->clip = clip;
    command->firstGlyph = static_cast<std::uint32_t>(glyphs_.size());
  }
  glyphs_.push_back(glyph);
  ++command->glyphCount;
}

}  // namespace ui
