#pragma once

#include <optional>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace kv {

class CameraMMO2D;
class Player;

// What a client world knows of its own character: the player, the camera that
// follows it and the on-screen joystick's direction. A world service, so that
// several client worlds in one process each have their own.
class LocalPlayer {
 public:
  explicit LocalPlayer(engine::World&) {}

  Player* player = nullptr;
  CameraMMO2D* cameraMMO2D = nullptr;
  // Written each frame by the joystick panel; zero when released.
  engine::Vector2 joystick;
  // The other player being inspected: his body and equipment pieces are on the
  // "PlayerInspect" layer, which the inspection window's camera draws.
  engine::Ref<Player> m_InspectedPlayer;

  // Inspects `other`; the one inspected before goes back to the "Player" layer.
  void Inspect(Player& other);
  // Puts the inspected player back on the "Player" layer and forgets him.
  void EndInspection();

  // The ground point under a screen point, through the player's camera; none
  // without a camera.
  static std::optional<engine::Vector2> ScreenToPlane(const engine::Camera* camera, const engine::Vector3& screen);
};

}  // namespace kv
