/*
 * Sets the main camera's orthographic size anew each frame, so a resized window is followed
 * without any event.
 */
#include "player/PixelDensityCamera.h"

#include "engine/assets/Fields.h"
#include "render/camera/Camera.h"
#include "render/window/Screen.h"

namespace kv {

float PixelDensityCamera::OrthographicSize(float screenWidth, float screenHeight) const {
  // At 1920 by 1080 the defaults give 1920 / 1.778 / 16 = 67.5; at 1600 by 1200 they give 90.
  return horizontalResolution / (screenWidth / screenHeight) / pixelsToUnits;
}

void PixelDensityCamera::Update() {
  engine::Camera* camera = engine::Camera::main();
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  // A zero height or width would make the division meaningless, so the camera then keeps its last
  // size.
  if (camera && width > 0 && height > 0) camera->orthographicSize = OrthographicSize(width, height);
}

void PixelDensityCamera::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("pixelsToUnits", pixelsToUnits);
  visitor.Field("zoom", zoom);
  visitor.Field("defaultWidthc", defaultWidthc);
  visitor.Field("horizontalResolution", horizontalResolution);
}

}  // namespace kv
