#pragma once

#include <cstddef>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "render/drawables/Mesh2D.h"
#include "render/scene/RenderContext.h"

namespace engine {

class Camera;
class Component;
class SceneObject;
class SortingGroup;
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
  // The cameras of the last frame drawn, in drawing order.
  const std::vector<Camera*>& cameras() const { return cameras_; }

 private:
  enum class Kind { None, Sprite, Text, Shape, Camera };
  struct Item {
    int groupLayer, groupOrder, layer, order;
    std::size_t sequence;
    Kind kind;
    const Component* component;
    int objectLayer;
    Bounds bounds;
    // A sprite's texture, position and scale, read once a frame.
    RenderContext::SpriteTexture sprite;
    Vector3 position, scale;
  };
  // What a component of that type is to the renderer, found out once per type.
  Kind KindOf(const Component& component);
  // The sorting group of the object or of its nearest parent that has one.
  const SortingGroup* GroupOf(const SceneObject& object);
  void Collect(const World& world);
  static Bounds SpriteBounds(const RenderContext::SpriteTexture& sprite, const Vector3& position, const Vector3& scale);
  void DrawCamera(const Camera& camera);
  void DrawSprite(const Item& item, const ViewTransform& view);

  RenderContext& context_;
  WorldTextRenderer* texts_;
  std::vector<Item> items_;  // reused each frame
  std::vector<Camera*> cameras_;
  std::unordered_map<const std::type_info*, Kind> kinds_;
  std::unordered_map<const SceneObject*, const SortingGroup*> groups_;  // of this frame
  Mesh2D mesh_;
  Stats stats_;
  // The world's ambient light, for this frame's sprites.
  Color ambient_ = Color::white();
  std::size_t scenesRead_ = 0;  // the world's scenes whose sorting layers are taken
};

}  // namespace engine
