// The local player's transparency routine: scenery near it is asked to turn
// see-through when the player stands behind it.
#include <array>
#include <span>

#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "physics/Collider2D.h"
#include "physics/Physics2D.h"
#include "player/NavMeshAgent2D.h"
#include "player/Player.h"
#include "player/input/LocalPlayer.h"
#include "player/presentation/TransparencyObject.h"

namespace kv {
namespace {

constexpr double kCheckInterval = 0.3;
constexpr float kCheckRadius = 8;

// Compares addresses; with no LocalPlayer in the world the answer is false, which ends the routine
// below.
bool IsLocalPlayer(engine::World& world, const Player& player) {
  const LocalPlayer* local = world.Find<LocalPlayer>();
  return local && local->player == &player;
}

}  // namespace

engine::Routine Player::UpdateTransparencyObjects() {
  // Lives across the waits and is reused by each scan; its size caps how many colliders one scan
  // can return.
  std::array<engine::Collider2D*, kTransparencyOverlapSize> found{};
  while (IsLocalPlayer(world(), *this)) {
    co_await engine::WaitForSeconds{kCheckInterval};
    // Asked again because the local player may have changed during the wait.
    if (!IsLocalPlayer(world(), *this)) co_return;
    // Zero means not looked up yet: the mask is resolved by layer name once, and a value already
    // set is kept.
    if (layerTransparencyObject == 0)
      layerTransparencyObject = static_cast<std::int32_t>(engine::LayerMask::GetMask({"TransparencyObject"}).value);
    const NavMeshAgent2D* walker = agent.get();
    const engine::Vector3 at = transform().position();
    const engine::Vector2 centre = walker ? walker->truePosition() : engine::Vector2{at.x, at.y};
    const engine::LayerMask mask{static_cast<std::uint32_t>(layerTransparencyObject)};
    const int count = engine::Physics2D::OverlapCircleNonAlloc(centre, kCheckRadius, std::span(found), mask);
    // Only the first `count` entries belong to this scan; those after them may be left from an
    // earlier one.
    for (int i = 0; i < count; ++i)
      if (auto* scenery = found[i]->GetComponent<TransparencyObject>()) scenery->CheckTransparent();
  }
}

}  // namespace kv
