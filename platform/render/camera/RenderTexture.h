#pragma once

#include "engine/assets/Asset.h"

namespace engine {

// A picture a camera draws into instead of the screen, shown by a UI image (the
// minimap, the character-inspect view).
class RenderTexture final : public Asset {
 public:
  int width = 256;
  int height = 256;

  void Fields(FieldVisitor& visitor) override;
  void OnLoaded() override;
};

}  // namespace engine
