/*
 * Copies a camera's position, scale, pixel size and bounds into a plain value, so later
 * conversions don't ask the camera again.
 */
#include "render/scene/ViewTransform.h"

#include <cmath>

#include "engine/scene/Transform.h"
#include "render/camera/Camera.h"

namespace engine {

ViewTransform ViewTransform::Of(const Camera& camera) {
  ViewTransform view;
  view.eye = camera.transform().position();
  view.scale = camera.pixelsPerUnit();
  view.width = static_cast<float>(camera.pixelWidth());
  view.height = static_cast<float>(camera.pixelHeight());
  view.snap = camera.pixelSnap;
  view.view = camera.viewBounds();
  return view;
}

// nearbyint rounds halves to even by default: 2.5 gives 2, 3.5 gives 4.
float ViewTransform::Snap(float pixels) const { return snap ? std::nearbyint(pixels) : pixels; }

}  // namespace engine
