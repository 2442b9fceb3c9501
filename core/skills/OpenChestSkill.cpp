/*
 * Looks for a chest in a circle around the player and hands it to OpenChest. Both checks pass for
 * everyone, so Apply alone decides whether there is something to open.
 */
#include "core/skills/OpenChestSkill.h"

#include "core/skills/SkillArea.h"
#include "core/skills/SkillGeometry.h"
#include "engine/scene/Layers.h"
#include "physics/Collider2D.h"
#include "player/Player.h"
#include "world/Chest.h"

namespace kv {

bool OpenChestSkill::CheckTarget(Entity&) const { return true; }

bool OpenChestSkill::CheckDistance(Entity& caster, int, engine::Vector2& destination) const {
  return SkillGeometry::AtCaster(caster, destination);
}

bool OpenChestSkill::Apply(Entity& caster, int, Entity*) const {
  auto* player = dynamic_cast<Player*>(&caster);
  if (!player) return false;
  // Chests are looked for on every query layer, not only the combat ones.
  for (const engine::Collider2D* collider :
       SkillArea::CollidersInCircle(player->world(), SkillGeometry::PositionOf(*player), player->interactionRange,
                                    engine::LayerMask::DefaultRaycastLayers())) {
    Chest* chest = collider->GetComponentInParent<Chest>();
    if (chest && chest->health() > 0 && chest->needCast) {
      // The first match in the query's order wins, not the nearest. Returning at once also keeps
      // the loop from reading on in SkillArea's shared buffer, which another query may have
      // overwritten by then.
      player->OpenChest(chest);
      return true;
    }
  }
  return false;
}

}  // namespace kv
