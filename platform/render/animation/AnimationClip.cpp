/*
 * Resolves a clip's frame names to sprites once at load, so playback only has to turn a time into
 * an index. OnLoaded rejects unusable data by throwing a message that starts with the field at
 * fault.
 */
#include "render/animation/AnimationClip.h"

#include <cmath>
#include <stdexcept>

#include "engine/assets/Fields.h"
#include "render/sprites/SpriteSheet.h"

namespace engine {

void AnimationClip::Fields(FieldVisitor& visitor) {
  visitor.Field("sheet", sheet);
  visitor.Field("frameNames", frameNames);
  visitor.Field("frameRate", frameRate);
  visitor.Field("loop", loop);
  visitor.Field("endEvent", endEvent);
}

void AnimationClip::OnLoaded() {
  if (!sheet) throw std::invalid_argument("sheet: a clip needs the sprite sheet of its frames");
  if (!std::isfinite(frameRate) || frameRate <= 0) throw std::invalid_argument("frameRate: expected a number above 0");
  if (frameNames.empty()) throw std::invalid_argument("frameNames: a clip needs a frame");
  // Loading again starts afresh instead of appending a second set of frames.
  frames_.clear();
  for (std::size_t i = 0; i < frameNames.size(); ++i) {
    const Sprite* frame = sheet->Frame(frameNames[i]);
    if (!frame) throw std::invalid_argument("frameNames[" + std::to_string(i) + "]: no frame \"" + frameNames[i] + "\" in the sheet");
    frames_.push_back(frame);
  }
}

const Sprite* AnimationClip::FrameAt(float time) const {
  if (frames_.empty()) return nullptr;
  // At 12 frames a second, time 0.5 gives index 6; with five frames a looping clip shows frame 1,
  // any other holds frame 4. Negative or non-finite times show the first frame.
  double index = std::isfinite(time) && time > 0 ? std::floor(static_cast<double>(time) * frameRate) : 0;
  std::size_t count = frames_.size();
  if (loop) return frames_[static_cast<std::size_t>(std::fmod(index, static_cast<double>(count)))];
  return frames_[index >= static_cast<double>(count) ? count - 1 : static_cast<std::size_t>(index)];
}

}  // namespace engine
