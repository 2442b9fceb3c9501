#pragma once

#include <cstdint>

namespace engine {

// Frame time of one world. The static accessors read the current world's.
struct FrameTime {
  double time = 0;            // scaled seconds since the world began
  double unscaledTime = 0;    // real seconds since the world began
  float deltaTime = 0;        // scaled length of this frame
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame is counted as this long
  float timeScale = 1;
  std::int64_t frameCount = 0;
  double fixedTime = 0;
};

class Time {
 public:
  static double time();
  static double unscaledTime();
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static std::int64_t frameCount();
  static double realtimeSinceStartup();
};

}  // namespace engine
