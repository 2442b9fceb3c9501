#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class SpriteSheet;

// Frames of a sprite sheet shown one after another at a rate; a clip that does
// not loop holds its last frame and, when it ends, sends its end event (a
// method name) to its object.
class AnimationClip final : public Asset {
 public:
  const SpriteSheet* sheet = nullptr;
  std::vector<std::string> frameNames;
  float frameRate = 12;
  bool loop = true;
  std::string endEvent;

  void Fields(FieldVisitor& visitor) override;
  void OnLoaded() override;

  const std::vector<const Sprite*>& frames() const { return frames_; }
  float length() const { return static_cast<float>(frames_.size()) / frameRate; }
  // The frame shown at the time since the clip began.
  const Sprite* FrameAt(float time) const;

 private:
  std::vector<const Sprite*> frames_;
};

}  // namespace engine
