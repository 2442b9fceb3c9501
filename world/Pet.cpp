#include "world/Pet.h"

#include "engine/scene/Transform.h"

namespace kv {

void Pet::UpdatePetScaling() {
  const float growth = 1.0f + static_cast<float>(level.get()) * 0.01f;
  transform().localScale({scaleReference.x * growth, scaleReference.y * growth, 1});
}

std::string Pet::UpdateServer() { return state(); }

void Pet::UpdateClient() {}

}  // namespace kv
