#include "player/input/LocalPlayer.h"

#include "render/camera/Camera.h"

namespace kv {

std::optional<engine::Vector2> LocalPlayer::ScreenToPlane(const engine::Camera* camera, const engine::Vector3& screen) {
  if (!camera || !screen.IsFinite()) return std::nullopt;
  const engine::Vector3 point = camera->ScreenToWorldPoint(screen);
  return engine::Vector2{point.x, point.y};
}

}  // namespace kv
