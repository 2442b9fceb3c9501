#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "render/drawables/Mesh2D.h"
#include "render/scene/RenderContext.h"
#include "render/sorting/SortingLayers.h"

namespace engine {

class Camera;
class Component;
class Material;
class SceneObject;
class SortingGroup;
class Sprite;
class SpriteRenderer;
class TextLabel;
class Transform;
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
  enum class Kind : std::uint8_t { None, Sprite, Text, Shape, Camera, Group };
  // What a sprite's material says of its drawing.
  struct Look {
    float hue = 0;
    Color tint = Color::white();
    bool masked = false;  // declares a mask colour and amount
    float maskAmount = 0;
    Color mask{};
  };
  // What drawing a sprite takes, worked out when anything it comes from changes.
  struct Drawn {
    SDL_Texture* texture = nullptr;
    SDL_Rect source{};
    Vector2 position{};
    Vector2 size{};   // in world units
    Vector2 pivot{};  // from the top left, as flipped
    double angle = 0;  // SDL's, clockwise in degrees
    Color32 tint{};
    std::uint8_t flip = 0;  // SDL's
    bool masked = false;  // an overlay of the mask colour goes over it
  };
  static constexpr std::uint32_t kNoGroup = ~std::uint32_t{0};
  static constexpr std::uint64_t kUnread = ~std::uint64_t{0};
  // A component that draws (or a camera), found by a walk over the world that is
  // made again only when objects or components come or go. What it reads from
  // its transform and its sprite is kept until they change. Laid out by what
  // reads it: every frame's check in the first line, a drawn one's layer and
  // bounds in the second, its drawing in the third, and what only a change
  // reads after them.
  struct alignas(64) Entry {
    const SceneObject* object;
    const Component* component;
    std::uint64_t poseVersion = 0;  // of the transform when read; 0: not yet
    const Sprite* sprite = nullptr;  // whose texture is read
    std::uint64_t materialVersion = kUnread;
    Color tintColour{};  // the sprite's colour the tint was worked out for
    Kind kind;
    bool flipX = false;
    std::uint32_t group = kNoGroup;  // in groupStates_

    SortingLayers::Kept layer{};
    Vector3 centre{};  // of the bounds, which reach this far each way
    float reach = 0;

    Drawn drawn{};

    Vector3 position{}, scale{};
    float hue = 0;
    RenderContext::SpriteTexture texture{};
    Vector2 pivot{};
    Look look{};
  };
  // A sorting group's layer and order, read once a frame for all its members.
  struct GroupState {
    const SortingGroup* group;
    SortingLayers::Kept layer{};
    std::uint64_t frame = 0;  // when read
    int layerIndex = 0, order = 0;
  };
  struct Item {
    int groupLayer, groupOrder, layer, order;
    int objectLayer;  // read while the object is at hand, for the cameras' masks
    std::uint32_t sequence;
    Kind kind;
    const Entry* entry;
    Bounds bounds;
  };
  static Look LookOf(const Material& material);
  // What a component of that type is to the renderer, found out once per type.
  Kind KindOf(const Component& component);
  // The sorting group of the object or of its nearest parent that has one.
  std::uint32_t GroupOf(const SceneObject& object) const;
  void Gather(const World& world);
  // The live entries, listed again when the world's presence changed.
  void List(const World& world);
  void Collect(const World& world);
  // The world position and lossy scale of a sprite or text.
  static void TakePose(Entry& entry, const Transform& transform);
  // The sprite's bounds and drawing, from what is kept of it.
  static void Work(Entry& entry);
  void DrawCamera(const Camera& camera);
  void DrawSprite(const Entry& entry, const ViewTransform& view);

  RenderContext& context_;
  WorldTextRenderer* texts_;
  std::vector<Entry> entries_;
  // The entries of enabled components of active objects not being destroyed, in
  // the entries' order, with their objects' layers, as of the world's presence
  // changes then.
  struct Live {
    std::uint32_t entry;
    int objectLayer;
  };
  std::vector<Live> live_;
  std::uint64_t presenceRead_ = kUnread;
  // The objects that have a sorting group of their own, and those groups.
  std::unordered_map<const SceneObject*, std::uint32_t> groups_;
  std::vector<GroupState> groupStates_;
  std::uint64_t frame_ = 0;  // counts collections
  // The number of the world the entries were gathered from (0: none yet), and its
  // additions and destructions then.
  std::uint64_t gathered_ = 0;
  std::uint64_t additions_ = 0, destructions_ = 0;
  std::vector<Item> items_;  // reused each frame
  std::vector<std::uint32_t> order_;  // of the items, drawn first to last
  std::vector<Camera*> cameras_;
  std::unordered_map<const std::type_info*, Kind> kinds_;
  Mesh2D mesh_;
  Stats stats_;
  // The world's ambient light, for this frame's sprites.
  Color ambient_ = Color::white();
  Color tintAmbient_ = Color::white();  // what the kept tints were worked out with
  std::size_t scenesRead_ = 0;  // the world's scenes whose sorting layers are taken
};

}  // namespace engine
