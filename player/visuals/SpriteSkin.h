#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace kv {

// Shows the same frame of another sheet in place of the animated sprite (a
// monster's skin): the frame number is the digits of the shown frame's name,
// 32 further on in a sheet without outline.
class SpriteSkin : public engine::Component {
 public:
  const engine::Sprite* newSprite = nullptr;
  std::string folderPath = "Retro Pixel Monsters/Spritesheets/";
  bool useColorOutline = true;
  std::vector<const engine::Sprite*> newSpritesheet;
  engine::Ref<engine::SpriteRenderer> parentRenderer;
  std::string currentFrameName;
  int frameIndex = 0;

  // The number the digits of a frame's name make, 0 without digits; -1 past any sheet's size.
  static int FrameNumber(const std::string& frameName);
  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  // The frame index last refused, so that a short sheet is told once.
  int refusedIndex_ = -1;
};

}  // namespace kv
