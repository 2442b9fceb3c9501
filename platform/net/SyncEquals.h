#pragma once

#include <type_traits>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Whether a synchronised value is unchanged: the type's own equality, except that
// vectors and rotations compare exactly (their == has a tolerance) and a NaN
// equals a NaN, so that writing the same value twice never marks it dirty.
template <class T>
bool SyncEquals(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    return a == b || (a != a && b != b);
  } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3>) {
    return T::Identical(a, b);
  } else if constexpr (std::is_same_v<T, Quaternion>) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
  } else {
    return a == b;
  }
}

}  // namespace engine
