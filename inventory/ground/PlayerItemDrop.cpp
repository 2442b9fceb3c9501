/*
 * Moves items between a player's slots and the ground. The two drop commands end in one routine
 * that checks the slot, creates an object from the item template, fills it, empties the slot and
 * spawns the object. Picking up runs the other way: the nearest drop is chosen on the client,
 * checked for attribution and reach, and sent as a command that GameServer carries out. Both
 * directions look for drops through itemMask, which Start_ItemDrop has to set first; until then
 * the searches rest on whatever value it holds.
 */
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "core/items/ScriptableItem.h"
#include "core/items/SummonableItem.h"
#include "core/support/Utils.h"
#include "engine/assets/Template.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "inventory/ground/AddonItemDrop.h"
#include "inventory/ground/ItemDrop.h"
#include "inventory/operations/InventoryHolds.h"
#include "inventory/slots/InventoryWork.h"
#include "inventory/slots/SlotList.h"
#include "net/NetworkClient.h"
#include "net/NetworkIdentity.h"
#include "net/NetworkServer.h"
#include "physics/CircleCollider2D.h"
#include "physics/Physics2D.h"
#include "player/GameServer.h"
#include "player/Player.h"

namespace kv {
namespace {

engine::Vector2 Flat(const engine::Vector3& point) { return {point.x, point.y}; }

// Throws the whole stack of the slot on the ground near the player. A bound or
// untradable item is reserved for the player for good, wherever it comes from,
// so that dropping it is no way to hand it over.
void Drop(Player& player, SyncListItemSlot& list, int index, bool fromInventory) {
  // The range test comes before the slot is read, so an index sent with the command can't reach
  // outside the list.
  if (!InventoryWork::IdleOrMoving(player) || !SlotList::InRange(list, index)) return;
  if (fromInventory && InventoryHolds::Holds(player, index)) return;
  ItemSlot slot = list[index];
  // An empty slot skips the lookup and leaves data null, so it ends at the next test like an
  // unknown item.
  const ScriptableItem* data = slot.amount > 0 ? ScriptableItem::Find(slot.item.hash) : nullptr;
  if (!data || !data->image || (fromInventory && !data->destroyable)) return;
  // Pets live in the pet bag, a mount's item rides with it; a companion out in
  // the world stays tied to its item.
  if (dynamic_cast<const PetItem*>(data) || (!fromInventory && dynamic_cast<const MountItem*>(data))) return;
  if (slot.item.summoned) return;
  const engine::Template* prototype = AddonItemDrop::ItemPrefab();
  if (!prototype) return;
  const engine::Vector2 position = Flat(player.transform().position());
  engine::Vector2 landing = position + player.lookDirection;
  // Asked before the new object exists, so the drop can't count itself. With another item within
  // pickupRange, the landing point is one unit away in a random direction instead of along
  // lookDirection.
  if (player.PointIsNotEmpty(position, player.pickupRange))
    landing = position + player.world().random().insideUnitCircle().normalized();
  engine::SceneObject& object = player.world().Instantiate(*prototype, {position.x, position.y, 0});
  auto* drop = object.GetComponent<ItemDrop>();
  if (!drop) {
    engine::Log::Error("the template Templates/Item has no ItemDrop: nothing is dropped");
    player.world().DestroyImmediate(object);
    return;
  }
  drop->Describe(slot.item);
  drop->uniqueId = player.world().random().NewGuid();
  drop->amount = slot.amount;
  drop->endingPoint = landing;
  // An attribution of 0 means anyone may take it. An untradable item dropped by the player with
  // netId 57 carries 57, and ItemPickup and SetTargetItem turn other players away.
  drop->onlyToOwner = slot.item.linked != 0 || !data->tradable;
  drop->playerAttribution = drop->onlyToOwner ? player.netId() : 0u;
  // slot is a local copy: the list changes only through Set. The slot is emptied before the object
  // is spawned.
  slot.amount = 0;
  list.Set(index, slot);
  player.world().Get<engine::NetworkServer>().Spawn(object);
}

}  // namespace

void Player::Start_ItemDrop() {
  const int layer = engine::Layers::NameToLayer("Item");
  // Layer 9 gives 1 << 9 = 512. An unknown layer gives 0, a mask that matches nothing.
  itemMask = layer < 0 ? 0 : static_cast<std::int32_t>(1u << (layer % 32));
}

bool Player::PointIsNotEmpty(engine::Vector2 position, float radius) const {
  // One place is enough, as only the presence of an item counts, not how many there are.
  std::array<engine::Collider2D*, 1> found{};
  const engine::LayerMask mask{static_cast<std::uint32_t>(itemMask)};
  return engine::Physics2D::OverlapCircleNonAlloc(position, radius, found, mask) > 0;
}

void Player::ItemPickup() {
  if (!collider) return;
  const engine::LayerMask mask{static_cast<std::uint32_t>(itemMask)};
  std::vector<engine::Collider2D*> near =
      engine::Physics2D::OverlapCircleAll(Flat(transform().position()), pickupRange, mask);
  // Ties keep the order of the query. Only the first collider is looked at afterwards: if it has
  // no ItemDrop or still moves, nothing is picked up.
  std::ranges::stable_sort(near, {}, [this](const engine::Collider2D* c) { return Utils::ClosestDistance(*collider, *c); });
  ItemDrop* drop = near.empty() ? nullptr : near.front()->GetComponentInParent<ItemDrop>();
  if (!drop || !drop->IsNotMoving()) return;
  const auto* client = world().Find<engine::NetworkClient>();
  const engine::NetworkIdentity* local = client ? client->localPlayer() : nullptr;
  if (drop->playerAttribution != 0u && (!local || drop->playerAttribution != local->netId())) return;
  SetTargetItem(drop);
}

void Player::SetTargetItem(ItemDrop* item) {
  if (!isLocalPlayer() || !item) return;
  const std::uint32_t attribution = item->playerAttribution;
  const std::optional<float> reach = item->ReachFrom(*this);
  // Key and label click both end here, so this test covers the two ways. A drop without a known
  // reach is not asked for.
  if ((attribution == 0u || attribution == netId()) && InventoryWork::IdleOrMoving(*this) && reach && *reach <= 1.0f)
    cmdItemPickup.Send(*this, &item->sceneObject());
}

void Player::CmdDropItemFromInventory(std::int32_t index) { Drop(*this, inventory, index, true); }

void Player::CmdDropItemFromEquipment(std::int32_t index) { Drop(*this, equipment, index, false); }

void Player::CmdItemPickup(engine::SceneObject* _item) {
  if (GameServer* server = GameServer::In(world())) server->CmdItemPickup(*this, _item);
}

void Player::CmdMsgDeleteItems() {
  if (m_AdminLevel < 2) return;
  auto& server = world().Get<engine::NetworkServer>();
  // Objects tagged "Item" without a uniqueId stay; those made by Drop get one before they spawn.
  for (engine::SceneObject* object : world().FindObjectsWithTag("Item"))
    if (const auto* drop = object->GetComponent<ItemDrop>(); drop && !drop->uniqueId.empty()) server.Destroy(*object);
  // The line goes to the chat's information channel once the chat is there.
  engine::Log::Info("All items have been deleted from the database!");
}

}  // namespace kv
