/*
 * Builds or erases on one target cell. Use computes the cell, lets UsableItem do its part, and
 * makes a single overlap query that serves both modes: the eraser destroys what it finds of the
 * player's own, the builder needs the result to be empty. The two modes are tied by
 * TemporaryNetworkGob::builder, written when building and compared when erasing.
 */
#include "inventory/items/GroundBuildItem.h"

#include <cmath>
#include <set>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/scene/World.h"
#include "player/effects/TemporaryNetworkGob.h"
#include "inventory/operations/ItemPopup.h"
#include "inventory/operations/ItemSlotMoves.h"
#include "net/NetworkServer.h"
#include "physics/Collider2D.h"
#include "physics/Physics2D.h"
#include "player/NavMeshAgent2D.h"
#include "player/Player.h"

namespace kv {
namespace {

// The cell two units ahead of the player, on the grid of whole coordinates.
engine::Vector2 TargetCell(const Player& player) {
  const engine::Vector3 at = player.transform().position();
  // The agent's own position is preferred, the transform's serves without an agent.
  const engine::Vector2 position = player.agent ? player.agent->truePosition() : engine::Vector2{at.x, at.y};
  // trunc cuts toward zero: from (3.7, -2.4) looking along (1, 0) the cell is (3, -2) + (2, 0) =
  // (5, -2).
  const engine::Vector2 cell{std::trunc(position.x), std::trunc(position.y)};
  return cell + player.lookDirection.normalized() * 2.0f;
}

}  // namespace

bool GroundBuildItem::Use(Player& player, int inventoryIndex) const {
  const engine::Vector2 cell = TargetCell(player);
  UsableItem::Use(player, inventoryIndex);
  // Slightly smaller than a whole cell, 0.025 less on each side, so that an object just touching
  // the border doesn't count.
  const std::vector<engine::Collider2D*> found = engine::Physics2D::OverlapBoxAll(cell, {0.95f, 0.95f}, 0);
  engine::NetworkServer& server = player.world().Get<engine::NetworkServer>();
  if (eraser) {
    // Each object once, however many colliders it has.
    std::set<engine::SceneObject*> erased;
    for (engine::Collider2D* collider : found) {
      engine::SceneObject& object = collider->sceneObject();
      const auto* built = object.GetComponent<TemporaryNetworkGob>();
      // The insert comes last, so the set holds only objects that are this player's, and its
      // emptiness decides the result.
      if (built && built->builder == player.name() && erased.insert(&object).second) server.Destroy(object);
    }
    return !erased.empty();
  }
  if (!found.empty()) {
    ItemPopup::Refusal(player, "Can't build here");
    return false;
  }
  // Nothing to build, nothing used up.
  if (!gobToSpawn) return false;
  engine::SceneObject& object = player.world().Instantiate(*gobToSpawn, {cell.x, cell.y, 0});
  // The name has to be there for the eraser to recognise the object later; one without this
  // component can't be erased.
  if (auto* built = object.GetComponent<TemporaryNetworkGob>()) built->builder = player.name();
  server.Spawn(object);
  ItemSlotMoves::TakeOne(player.inventory, inventoryIndex);
  return true;
}

void GroundBuildItem::Fields(engine::FieldVisitor& visitor) {
  UsableItem::Fields(visitor);
  visitor.Field("eraser", eraser);
  visitor.Field("gobToSpawn", gobToSpawn);
}

}  // namespace kv
