#pragma once

#include <SDL.h>

#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"
#include "render/textures/ScaledSprites.h"
#include "render/textures/ScreenBlender.h"
#include "render/textures/SpriteVariants.h"
#include "render/textures/TextureCache.h"

namespace engine {

class Camera;
class RenderTexture;
class Sprite;
struct Mesh2D;
struct ViewTransform;

// What drawing into one SDL renderer keeps between frames: the images as
// textures, their recoloured variants, sprites at the size they are drawn, the
// textures cameras draw into and the blender of the window's surface.
class RenderContext {
 public:
  explicit RenderContext(SDL_Renderer* renderer);
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  TextureCache& textures() { return textures_; }
  SpriteVariants& variants() { return variants_; }
  ScaledSprites& scaled() { return scaled_; }
  ScreenBlender& screen() { return screen_; }

  // Takes the size of what is drawn into as the screen's.
  void BeginFrame();
  // The texture the camera draws into for the render texture, or none when the
  // renderer cannot make one (logged once).
  SDL_Texture* Target(const RenderTexture& texture);
  // The texture of the render texture of that name a camera draws into, or none.
  SDL_Texture* TargetNamed(std::string_view name) const;
  // Points the renderer at the camera's target and clears it as the camera says.
  void BeginCamera(const Camera& camera);
  void EndCamera();

  // The sprite's texture and its rectangle in it (the placeholder's for an image
  // that cannot be read).
  struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    SDL_Rect source{};
    float pixelsPerUnit = 16;
    int width = 0;  // of the sprite in its image's pixels
    int height = 0;
    bool placeholder = false;  // the image cannot be read
  };
  SpriteTexture TextureOf(const Sprite& sprite, float hueShift = 0);
  // Triangles in world space through the view.
  void DrawMesh(const Mesh2D& mesh, const ViewTransform& view);

 private:
  SDL_Renderer* renderer_;
  ScreenBlender screen_;
  TextureCache textures_;
  SpriteVariants variants_;
  ScaledSprites scaled_;
  struct TargetEntry {
    Ref<RenderTexture> owner;
    TexturePtr texture;
  };
  std::map<const RenderTexture*, TargetEntry> targets_;
  // SDL's software renderer draws a mesh of upright rectangles in one colour
  // each (two triangles a quad, corners from the top-left clockwise) as filled
  // rectangles: the corner's fractions dropped, the sides' lengths dropped too,
  // at least a pixel. False, with nothing drawn, for another mesh or where the
  // blender does not draw.
  bool FillRectangles(const std::vector<int>& indices);

  std::vector<SDL_Vertex> vertices_;  // reused: no allocation per frame
  std::vector<std::pair<SDL_Rect, SDL_Color>> rectangles_;
};

}  // namespace engine
