#pragma once

#include <SDL.h>

#include <filesystem>

#include "render/scene/RenderContext.h"
#include "render/scene/SceneRenderer.h"
#include "render/text/FontLibrary.h"
#include "render/text/GlyphAtlas.h"
#include "render/text/WorldTextRenderer.h"
#include "render/ui/DrawListRenderer.h"
#include "render/ui/TextureSpriteMetrics.h"

namespace engine {

class World;

// Everything that draws one world's frame into an SDL renderer: its cameras
// with the sprites, texts and drawables they see, then the UI's list (its world
// layers through the main camera, then its screen layers). The window run and
// the benchmarks draw through it.
class FrameRenderer {
 public:
  explicit FrameRenderer(SDL_Renderer* renderer, std::filesystem::path fonts = FontLibrary::DefaultFolder());

  // Queues the frame's drawing; SDL draws it when the frame is presented or flushed.
  void Draw(const World& world, const ui::DrawList* interface = nullptr);

  RenderContext& context() { return context_; }
  FontLibrary& fonts() { return fonts_; }
  GlyphAtlas& atlas() { return atlas_; }
  const SceneRenderer& scene() const { return scene_; }
  const WorldTextRenderer& texts() const { return texts_; }
  // What the UI measures its labels and sprites with.
  ui::FontMetrics& fontMetrics() { return fonts_; }
  ui::SpriteMetrics& spriteMetrics() { return sprites_; }

 private:
  RenderContext context_;
  FontLibrary fonts_;
  GlyphAtlas atlas_;
  WorldTextRenderer texts_;
  SceneRenderer scene_;
  DrawListRenderer interface_;
  TextureSpriteMetrics sprites_;
};

}  // namespace engine
