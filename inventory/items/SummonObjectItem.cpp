/*
 * Decides whether an object may be summoned at the player's present place and state. CanUse
 * collects the first refusal that applies, shows it, and passes on to the general checks of
 * UsableItem only when there is none.
 */
#include "inventory/items/SummonObjectItem.h"

#include <algorithm>

#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "inventory/operations/ItemPopup.h"
#include "player/Player.h"
#include "world/GuildFlag.h"

namespace kv {

// Looks only at the components of the template's root, not at its children; a type derived from
// GuildFlag counts too. Without a template or a registered type the answer is no.
bool SummonObjectItem::SummonsGuildFlag() const {
  const engine::TypeInfo* flag = engine::Types::Of<GuildFlag>();
  if (!gobToSpawn || !flag) return false;
  return std::ranges::any_of(gobToSpawn->root().components,
                             [flag](const engine::Template::ComponentNode& node) { return node.type->IsA(*flag); });
}

bool SummonObjectItem::CanUse(Player& player, int inventoryIndex) const {
  const char* refusal = nullptr;
  // The order decides which message is shown: a guildless player in combat with a flag reads
  // "Still in combat".
  if (player.inFootball || player.inCTF) refusal = "Can't use here";
  else if (player.InCombatTimer()) refusal = "Still in combat";
  else if (SummonsGuildFlag() && !player.InGuild()) refusal = "No guild";
  else if (SummonsGuildFlag() && !player.inOpenPvpZone) refusal = "Have to be in pvp area";
  if (refusal) {
    ItemPopup::Refusal(player, refusal);
    return false;
  }
  return UsableItem::CanUse(player, inventoryIndex);
}

void SummonObjectItem::Fields(engine::FieldVisitor& visitor) {
  UsableItem::Fields(visitor);
  visitor.Field("gobToSpawn", gobToSpawn);
  visitor.Field("consumeObject", consumeObject);
}

}  // namespace kv
