/*
 * Keeps the pause flag and master volume for the whole process; AudioMixer reads both.
 */
#include "audio/AudioListener.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
bool paused = false;
float masterVolume = 1;
}  // namespace

bool AudioListener::pause() { return paused; }
void AudioListener::pause(bool value) { paused = value; }
float AudioListener::volume() { return masterVolume; }

void AudioListener::volume(float value) {
  // An infinity or NaN leaves the old volume standing.
  if (std::isfinite(value)) masterVolume = std::clamp(value, 0.0f, 1.0f);
}

}  // namespace engine
