/*
 * Marks one inspected player by moving its objects to another layer and back, and turns screen
 * points into ground points. The inspected player is remembered, so that ending the inspection can
 * undo the layer change.
 */
#include "player/input/LocalPlayer.h"

#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "player/Player.h"
#include "player/SubAnimation.h"
#include "render/camera/Camera.h"

namespace kv {
namespace {

// The player's object and the object of each of its equipment pieces.
void PutOnLayer(Player& player, const char* layerName) {
  const int layer = engine::Layers::NameToLayer(layerName);
  // An unknown layer name leaves the objects on the layer they have.
  if (layer < 0) return;
  player.sceneObject().layer(layer);
  for (const EquipmentInfo& slot : player.equipmentInfo)
    if (SubAnimation* piece = slot.location.get()) piece->sceneObject().layer(layer);
}

}  // namespace

void LocalPlayer::Inspect(Player& other) {
  // Must come first, while the earlier player is still remembered; inspecting the same player
  // again just moves it back and forth.
  EndInspection();
  m_InspectedPlayer = &other;
  PutOnLayer(other, "PlayerInspect");
}

void LocalPlayer::EndInspection() {
  if (Player* inspected = m_InspectedPlayer.get()) PutOnLayer(*inspected, "Player");
  m_InspectedPlayer = nullptr;
}

std::optional<engine::Vector2> LocalPlayer::ScreenToPlane(const engine::Camera* camera, const engine::Vector3& screen) {
  if (!camera || !screen.IsFinite()) return std::nullopt;
  const engine::Vector3 point = camera->ScreenToWorldPoint(screen);
  return engine::Vector2{point.x, point.y};
}

}  // namespace kv
