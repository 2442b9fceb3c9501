/*
 * Formats points for the movement log lines through fmt, rounding each coordinate to one decimal:
 * 3.14 prints as 3.1.
 */
#include "player/movement/MovementText.h"

#include <fmt/format.h>

namespace kv {

std::string PlanePoint(engine::Vector2 point) { return fmt::format("({:.1f}, {:.1f})", point.x, point.y); }

std::string SpacePoint(const engine::Vector3& point) {
  return fmt::format("({:.1f}, {:.1f}, {:.1f})", point.x, point.y, point.z);
}

}  // namespace kv
