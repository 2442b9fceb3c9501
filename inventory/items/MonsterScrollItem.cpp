/*
 * Spawns every listed group of monsters around the player, then takes a single scroll from the
 * slot, however many monsters came of it. Each monster gets its own random offset and is spawned
 * on the network one by one.
 */
#include "inventory/items/MonsterScrollItem.h"

#include "engine/assets/Template.h"
#include "engine/scene/World.h"
#include "inventory/operations/ItemSlotMoves.h"
#include "net/NetworkServer.h"
#include "player/Player.h"

namespace kv {

bool MonsterScrollItem::Use(Player& player, int inventoryIndex) const {
  UsableItem::Use(player, inventoryIndex);
  engine::World& world = player.world();
  for (const SpawnInfo& spawn : spawns) {
    if (!spawn.monster) continue;
    for (std::int32_t i = 0; i < spawn.amount; ++i) {
      // The random point has a length of at most 1, so the multiplier is the largest distance.
      // With 3, a point (0.6, -0.8) becomes (1.8, -2.4), and a player at (10, 4, 0) gets the
      // monster at (11.8, 4, -2.4).
      const engine::Vector2 offset = world.random().insideUnitCircle() * spawn.distanceMultiplier;
      // The offset goes to the horizontal and the depth coordinates: the monsters
      // keep the player's vertical one.
      const engine::Vector3 at = player.transform().position();
      engine::SceneObject& monster = world.Instantiate(*spawn.monster, {at.x + offset.x, at.y, at.z + offset.y});
      // The instance takes its template's name before it is spawned.
      monster.name(spawn.monster->name());
      world.Get<engine::NetworkServer>().Spawn(monster);
    }
  }
  ItemSlotMoves::TakeOne(player.inventory, inventoryIndex);
  return true;
}

void MonsterScrollItem::SpawnInfo::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("monster", monster);
  visitor.Field("amount", amount);
  visitor.Field("distanceMultiplier", distanceMultiplier);
}

void MonsterScrollItem::Fields(engine::FieldVisitor& visitor) {
  UsableItem::Fields(visitor);
  visitor.Field("spawns", spawns);
}

}  // namespace kv
