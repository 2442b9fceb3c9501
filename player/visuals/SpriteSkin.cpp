/*
 * Replaces the sprite of a renderer by the frame with the matching number from another sheet.
 * Start finds the renderer and loads the sheet's frames; LateUpdate then reads the shown sprite's
 * name, takes the number from it and puts the substitute in. If the sprite, the renderer or the
 * frames are missing, it logs once and switches itself off.
 */
#include "player/visuals/SpriteSkin.h"

#include "engine/assets/Fields.h"
#include "engine/assets/Resources.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/runtime/Log.h"
#include "render/sprites/SpriteSheet.h"

namespace kv {
namespace {
constexpr int kNoOutlineOffset = 32;
constexpr int kLargestFrame = 1 << 20;
}  // namespace

// Joins all digits wherever they stand: "Slime_12" gives 12, and so does "a1_b2".
int SpriteSkin::FrameNumber(const std::string& frameName) {
  int number = 0;
  for (char c : frameName) {
    if (c < '0' || c > '9') continue;
    number = number * 10 + (c - '0');
    // Tested after each digit, so the int cannot overflow: the largest value multiplied is
    // 1048576, which makes at most 10485769.
    if (number > kLargestFrame) return -1;
  }
  return number;
}

void SpriteSkin::Start() {
  if (!parentRenderer) parentRenderer = GetComponentInParent<engine::SpriteRenderer>();
  if (!newSprite) return;
  newSpritesheet.clear();
  // An image's frames are cut by its sheet beside it, named after it ("SlimeSheet").
  if (const auto* sheet = engine::Resources::Load<engine::SpriteSheet>(folderPath + newSprite->name() + "Sheet"))
    for (const auto& frame : sheet->frameSprites()) newSpritesheet.push_back(frame.get());
}

void SpriteSkin::LateUpdate() {
  if (!newSprite) {
    engine::Log::Warning("New Sprite has not been set. Drag and drop your spritesheet texture to the New Sprite field.");
  } else if (!parentRenderer) {
    engine::Log::Error("Parent does not contain a Sprite Renderer.");
  } else if (newSpritesheet.empty()) {
    engine::Log::Warning(
        "It seems there were too few sprites in the New Sprite. Was it all a ruse?! Actually, it might be the wrong "
        "Folder Path, too.");
  } else {
    // The sprite read here is also the one replaced below, so unless the animation writes its
    // frame again, the next pass reads the substitute's name.
    const engine::Sprite* shown = parentRenderer->sprite;
    currentFrameName = shown ? shown->name() : std::string();
    const int number = FrameNumber(currentFrameName);
    // Frame "Slime_5" gives index 5 with useColorOutline and 37 without; a renderer with no sprite
    // counts as frame 0.
    frameIndex = number < 0 ? -1 : number + (useColorOutline ? 0 : kNoOutlineOffset);
    if (frameIndex < 0 || frameIndex >= static_cast<int>(newSpritesheet.size())) {
      if (frameIndex != refusedIndex_)
        engine::Log::Warning("SpriteSkin: frame \"{}\" is past the {} frames of \"{}\"", currentFrameName,
                             newSpritesheet.size(), newSprite->name());
      refusedIndex_ = frameIndex;
      // The animated sprite stays as it is and the component stays on, since a later frame may
      // fit.
      return;
    }
    parentRenderer->sprite = newSpritesheet[static_cast<std::size_t>(frameIndex)];
    return;
  }
  // Reached only from the three setup failures above; staying enabled would log the same message
  // every frame.
  enabled(false);
}

void SpriteSkin::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("newSprite", newSprite);
  visitor.Field("folderPath", folderPath);
  visitor.Field("useColorOutline", useColorOutline);
  visitor.Field("newSpritesheet", newSpritesheet);
  visitor.Field("parentRenderer", parentRenderer);
}

}  // namespace kv
