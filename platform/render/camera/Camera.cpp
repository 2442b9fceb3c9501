/*
 * Converts between world units and the pixels of what a camera draws into, and puts cameras in
 * drawing order. The conversions share one scale, pixelsPerUnit, which comes from the target's
 * height and effectiveSize, so an unusable orthographic size is replaced in one place for all of
 * them.
 */
#include "render/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "render/camera/RenderTexture.h"
#include "render/window/Screen.h"

namespace engine {
namespace {

constexpr float kDefaultSize = 5;

}  // namespace

// With several tagged cameras the first in drawing order wins, so one that draws into a texture
// comes before one that draws to the screen.
Camera* Camera::main() {
  for (Camera* camera : allCameras(World::Current()))
    if (camera->sceneObject().CompareTag("MainCamera")) return camera;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras(const World& world) {
  std::vector<Camera*> cameras;
  for (Camera* camera : world.FindObjectsOfType<Camera>())
    if (camera->enabled()) cameras.push_back(camera);
  SortForDrawing(cameras);
  return cameras;
}

void Camera::SortForDrawing(std::vector<Camera*>& cameras) {
  // Cameras that draw into textures come first, so that the screen shows this frame's picture.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
    bool aTexture = a->targetTexture != nullptr, bTexture = b->targetTexture != nullptr;
    // Depth counts only within a group: a texture camera of depth 10 still draws before a screen
    // camera of depth 0. Equal depths keep their incoming order, as the sort is stable.
    if (aTexture != bTexture) return aTexture;
    return a->depth < b->depth;
  });
}

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width : Screen::width(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height : Screen::height(); }

float Camera::effectiveSize() const {
  // The lower limit keeps the divisor in pixelsPerUnit away from zero.
  return std::isfinite(orthographicSize) && orthographicSize > 1e-4f ? orthographicSize : kDefaultSize;
}

// A target 1080 pixels high with size 5 gives 1080 / 10 = 108 pixels per unit.
float Camera::pixelsPerUnit() const { return static_cast<float>(pixelHeight()) / (2 * effectiveSize()); }

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  Vector3 eye = transform().position();
  float scale = pixelsPerUnit();
  // At 108 pixels per unit and a width of 1920, a point 2 units right of the camera lands at 216 +
  // 960 = 1176. Depth stays in world units.
  return {(world.x - eye.x) * scale + pixelWidth() * 0.5f, (world.y - eye.y) * scale + pixelHeight() * 0.5f,
          world.z - eye.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  Vector3 eye = transform().position();
  if (!screen.IsFinite()) return eye;
  float scale = pixelsPerUnit();
  return {(screen.x - pixelWidth() * 0.5f) / scale + eye.x, (screen.y - pixelHeight() * 0.5f) / scale + eye.y,
          screen.z + eye.z};
}

Bounds Camera::viewBounds() const {
  float halfHeight = effectiveSize();
  // Width follows the target's shape: size 5 at 1920 by 1080 gives a half width of about 8.9. The
  // infinite half depth keeps z from limiting the view.
  float halfWidth = halfHeight * static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
  Vector3 eye = transform().position();
  return {{eye.x, eye.y, 0}, {halfWidth, halfHeight, INFINITY}};
}

void Camera::Fields(FieldVisitor& visitor) {
  visitor.Field("orthographicSize", orthographicSize);
  visitor.Field("depth", depth);
  visitor.Field("cullingMask", cullingMask);
  visitor.Field("backgroundColor", backgroundColor);
  visitor.Field("clearFlags", clearFlags);
  visitor.Field("targetTexture", targetTexture);
  visitor.Field("pixelSnap", pixelSnap);
}

}  // namespace engine
