#pragma once

#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace kv {

// Points as the movement warnings write them, in any locale: "(1.5, -2.0)".
std::string PlanePoint(engine::Vector2 point);
std::string SpacePoint(const engine::Vector3& point);

}  // namespace kv
