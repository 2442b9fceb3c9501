/*
 * Each frame turns a fresh press of mouse button 0 or of a finger into a lobby selection. Update
 * takes the screen point into the world through the main camera, Covers tests it against the
 * circle, and Select writes the index into the network manager, the state the previews share.
 */
#include "connection/SelectableCharacter.h"

#include <algorithm>

#include "connection/NetworkManagerMMO.h"
#include "engine/input/Input.h"
#include "physics/CircleCollider2D.h"
#include "render/camera/Camera.h"

namespace kv {

void SelectableCharacter::Select() const {
  if (auto* manager = dynamic_cast<NetworkManagerMMO*>(engine::NetworkManager::singleton(world())))
    manager->selection = index;
}

bool SelectableCharacter::Covers(engine::Vector2 world) const {
  const auto* circle = GetComponent<engine::CircleCollider2D>();
  if (!circle) return false;
  const engine::Vector3 scale = transform().lossyScale();
  // The larger axis scales the radius, so the circle stays round: radius 0.5 at scale (2, -3)
  // gives 1.5.
  const float radius = circle->radius() * std::max(std::abs(scale.x), std::abs(scale.y));
  const engine::Vector3 centre = transform().position();
  const float dx = world.x - centre.x, dy = world.y - centre.y;
  // Comparing squares spares a square root; a point exactly on the edge counts as covered.
  return dx * dx + dy * dy <= radius * radius;
}

void SelectableCharacter::Update() {
  const engine::Input& input = engine::Input::Current();
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  auto pressedOn = [&](engine::Vector2 screen, int pointer) {
    if (input.IsPointerOverUserInterface(pointer)) return false;
    const engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    return Covers({world.x, world.y});
  };
  bool pressed = input.GetMouseButtonDown(0) &&
                 pressedOn({input.mousePosition().x, input.mousePosition().y}, engine::Input::kMousePointer);
  for (const engine::Touch& touch : input.touches())
    pressed = pressed || (touch.phase == engine::TouchPhase::Began && pressedOn(touch.position, touch.fingerId));
  if (pressed) Select();
}

}  // namespace kv
