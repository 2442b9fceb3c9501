#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "render/drawables/Mesh2D.h"

namespace engine {

class Camera;
class Component;
class RenderContext;
class SpriteRenderer;
class TextLabel;
class World;
class WorldTextRenderer;
struct ViewTransform;

// Draws a world through its cameras: sprite renderers, world texts and the
// drawables, each camera seeing the layers of its culling mask and what lies in
// its view, in order of sorting layer, then sorting order, then creation.
class SceneRenderer {
 public:
  explicit SceneRenderer(RenderContext& context, WorldTextRenderer* texts = nullptr);

  // Every enabled camera, the ones drawing into textures first.
  void Draw(const World& world);

  struct Stats {
    int cameras = 0;
    int drawn = 0;
    int culled = 0;
  };
  const Stats& stats() const { return stats_; }

 private:
  enum class Kind { Sprite, Text, Shape };
  struct Item {
    int groupLayer, groupOrder, layer, order;
    std::size_t sequence;
    Kind kind;
    const Component* component;
    int objectLayer;
    Bounds bounds;
  };
  void Collect(const World& world);
  Bounds SpriteBounds(const SpriteRenderer& renderer);
  void DrawCamera(const Camera& camera);
  void DrawSprite(const SpriteRenderer& renderer, const ViewTransform& view);

  RenderContext& context_;
  WorldTextRenderer* texts_;
  std::vector<Item> items_;  // reused each frame
  Mesh2D mesh_;
  Stats stats_;
  // The world's ambient light, for this frame's sprites.
  Color ambient_ = Color::white();
  std::size_t scenesRead_ = 0;  // the world's scenes whose sorting layers are taken
};

}  // namespace engine
