/*
 * Advances a pet's colour value round ten: 8 plus 3 gives 1.
 */
#include "inventory/petbag/PetColor.h"

#include <cmath>

namespace kv {

float PetColor::Next(float value, float step) { return std::fmod(value + step, 10.0f); }

}  // namespace kv
