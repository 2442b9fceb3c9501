#pragma once

#include "engine/scene/Component.h"

namespace kv {

// Keeps the main camera's visible width at 2 * horizontalResolution /
// pixelsToUnits world units, whatever the screen's shape.
class PixelDensityCamera : public engine::Component {
 public:
  float pixelsToUnits = 16;
  int zoom = 1;
  // Not read.
  int defaultWidthc = 0;
  float horizontalResolution = 1920;

  // Half the visible height for a screen of that size.
  float OrthographicSize(float screenWidth, float screenHeight) const;
  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Update() override;
};

}  // namespace kv
