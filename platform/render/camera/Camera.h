#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "engine/assets/Fields.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderTexture;
class World;

enum class CameraClearFlags : std::uint8_t { SolidColor, Nothing };
inline constexpr std::array<std::string_view, 2> kCameraClearFlagsNames = {"SolidColor", "Nothing"};
template <>
struct EnumText<CameraClearFlags> : EnumNames<CameraClearFlags, kCameraClearFlagsNames> {};

// An orthographic camera looking down the z axis at its object's position. It
// draws the objects of the layers in its culling mask into the screen or into
// its target texture; cameras draw in order of depth, the lowest first.
// Screen points are in pixels from the bottom-left corner of what it draws into.
class Camera : public Component {
 public:
  float orthographicSize = 5;  // half the visible height in world units
  float depth = 0;
  std::uint32_t cullingMask = 0xFFFFFFFFu;
  Color backgroundColor{0.192f, 0.302f, 0.475f, 1};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  const RenderTexture* targetTexture = nullptr;
  bool pixelSnap = false;  // draw at whole pixels, so that pixel art stays crisp

  // The first enabled camera tagged "MainCamera" of the current world, or none.
  static Camera* main();
  // The enabled cameras of the world in drawing order.
  static std::vector<Camera*> allCameras(const World& world);
  // Puts enabled cameras in drawing order (those drawing into textures first, then by depth).
  static void SortForDrawing(std::vector<Camera*>& cameras);

  int pixelWidth() const;
  int pixelHeight() const;
  // Screen pixels per world unit; an orthographic size that is not a positive
  // number draws as the default size.
  float pixelsPerUnit() const;
  float effectiveSize() const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // A point that is not finite maps to the camera's position.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  // The part of the world it sees.
  Bounds viewBounds() const;
  bool Sees(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer & 1u) != 0; }

  void Fields(FieldVisitor& visitor) override;
};

}  // namespace engine
