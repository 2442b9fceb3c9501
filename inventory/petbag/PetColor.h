#pragma once

namespace kv {

// A pet's colour value lies in [0, 10); its hue is the value times 36 degrees.
class PetColor {
 public:
  // A recolouring moves the value on by `step` (2 to 5), round the ten.
  static float Next(float value, float step);
};

}  // namespace kv
