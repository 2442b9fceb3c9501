/*
 * Holds the server's part of the manager: checking character names, sending errors, choosing start
 * positions and building new characters. CreateCharacter brings most of it together: it finds a
 * start position by class name, instantiates the template there, then fills in identity,
 * inventory, equipment and finally health and mana. The caller receives a finished but unspawned
 * player.
 */
#include <limits>

#include "connection/ErrorMsg.h"
#include "connection/NameRule.h"
#include "connection/NetworkManagerMMO.h"
#include "connection/NetworkStartPositionForClass.h"
#include "core/items/EquipmentItem.h"
#include "core/support/Utils.h"
#include "engine/assets/Template.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "net/NetworkConnection.h"
#include "player/Player.h"

namespace kv {
namespace {

// An unnamed template goes by the name of its root object. The class lookup and the error text
// both use this rule.
const std::string& TemplateName(const engine::Template& prototype) {
  return prototype.name().empty() ? prototype.root().name : prototype.name();
}

// A null item gives an empty slot rather than none, which lets callers add one slot per position
// without shifting the later ones.
ItemSlot SlotOf(const ScriptableItem* item, std::uint8_t rarety, std::int32_t amount) {
  if (!item) return {};
  Item made(*item);
  made.rarety = rarety;
  return {made, amount};
}

}  // namespace

bool NetworkManagerMMO::IsAllowedCharacterName(const std::string& characterName) const {
  // As with account names, a negative limit must be caught before the cast to an unsigned type,
  // and refuses every name.
  return characterNameMaxLength >= 0 && IsAllowedName(characterName, static_cast<std::size_t>(characterNameMaxLength));
}

void NetworkManagerMMO::ServerSendError(engine::NetworkConnection& connection, const std::string& error,
                                        bool disconnect) {
  connection.Send(ErrorMsg{error, disconnect});
}

engine::Transform* NetworkManagerMMO::GetStartPositionFor(const std::string& className) {
  for (engine::Transform* position : engine::NetworkStartPosition::All(world())) {
    const auto* marker = position->sceneObject().GetComponent<NetworkStartPositionForClass>();
    // Markers without a template are skipped, and the name must match exactly, including case.
    if (marker && marker->playerPrefab && TemplateName(*marker->playerPrefab) == className) return position;
  }
  return GetStartPosition();
}

engine::Transform* NetworkManagerMMO::GetNearestStartPosition(engine::Vector2 from) {
  // A static method has no manager to ask for its world, so the current one is used.
  const auto& positions = engine::NetworkStartPosition::All(engine::World::Current());
  return Utils::GetNearestTransform(positions, from);
}

Player& NetworkManagerMMO::CreateCharacter(const engine::Template& classTemplate, const EquipmentItem* body,
                                           const EquipmentItem* eyes, const EquipmentItem* hair,
                                           const std::string& characterName, const std::string& account,
                                           const std::string& className) {
  // Kept as the game has it: every class starts where the warriors do.
  engine::Transform* start = GetStartPositionFor("Warrior");
  engine::SceneObject& object =
      start ? world().Instantiate(classTemplate, start->position(), start->rotation()) : world().Instantiate(classTemplate);
  Player* player = object.GetComponent<Player>();
  if (!player) {
    // The new object is removed at once, so a failed creation leaves nothing behind in the world
    // when the exception is thrown.
    world().DestroyImmediate(object);
    throw std::invalid_argument("the class template " + TemplateName(classTemplate) + " has no Player");
  }
  object.name(characterName);
  player->account = account;
  player->className = className;
  // Adds exactly inventorySize slots. With a size of 30 and 3 default items, slots 0 to 2 take the
  // items and 3 to 29 are added empty; default items beyond the size are dropped.
  for (int i = 0; i < player->inventorySize; ++i) {
    const bool given = i < static_cast<int>(player->defaultItems.size());
    const ScriptableItemAndAmount* entry = given ? &player->defaultItems[static_cast<std::size_t>(i)] : nullptr;
    player->inventory.Add(entry ? SlotOf(entry->item, entry->rarety, entry->amount) : ItemSlot());
  }
  // Adds one slot per equipmentInfo entry, in the same order, even when it is empty. A null choice
  // for body, beard or hair falls back to that entry's default item.
  for (const EquipmentInfo& info : player->equipmentInfo) {
    const EquipmentItem* chosen = info.requiredCategory == "Body"    ? body
                                  : info.requiredCategory == "Beard" ? eyes
                                  : info.requiredCategory == "Hair"  ? hair
                                                                     : nullptr;
    if (chosen) player->equipment.Add(SlotOf(chosen, 0, 1));
    else player->equipment.Add(SlotOf(info.defaultItem.item, info.defaultItem.rarety, info.defaultItem.amount));
  }
  // Comes last, so that whatever the maxima draw from the class or the equipment is already in
  // place.
  player->health(player->healthMax());
  player->mana(player->manaMax());
  return *player;
}

void NetworkManagerMMO::OnServerAddPlayer(engine::NetworkConnection&) {
  engine::Log::Warning("Use the CharacterSelectMsg instead");
}

}  // namespace kv
