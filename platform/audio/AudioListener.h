#pragma once

namespace engine {

// What hears the world's sounds: one per process. Paused, every sound and the
// music hold where they are; the volume scales them all.
class AudioListener {
 public:
  static bool pause();
  static void pause(bool value);
  static float volume();
  // Clamped to 0..1; a value that is not a number is refused.
  static void volume(float value);
};

}  // namespace engine
