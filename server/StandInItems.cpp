#include "core/items/ScriptableItem.h"
#include "engine/scene/World.h"
#include "inventory/ground/ItemDrop.h"
#include "inventory/loot/ScriptableLoots.h"
#include "inventory/slots/InventoryWork.h"
#include "net/NetworkServer.h"
#include "player/Player.h"
#include "server/StandInServer.h"
#include "world/Monster.h"

namespace kv {
namespace {

// The client asks from 1 unit away; the server's copy of the player may trail
// its own by a step.
constexpr float kPickupReach = 1.5f;

}  // namespace

void StandInServer::CmdItemPickup(Player& player, engine::SceneObject* item) {
  auto* drop = item ? item->GetComponent<ItemDrop>() : nullptr;
  // A drop already taken in this frame is on its way out.
  if (!drop || item->isDestroying() || !drop->isServer() || drop->amount <= 0 || !drop->Definition()) return;
  if (player.health() == 0 || !InventoryWork::IdleOrMoving(player)) return;
  if (drop->playerAttribution != 0u && drop->playerAttribution != player.netId()) return;
  const std::optional<float> reach = drop->ReachFrom(player);
  if (!reach || *reach > kPickupReach) return;
  const Item dropped = drop->DroppedItem();
  if (InventoryWork::AddTouchesHeld(player, dropped) || !player.InventoryAdd(dropped, drop->amount)) return;
  drop->amount = 0;
  player.world().Get<engine::NetworkServer>().Destroy(*item);
}

// The bank is as long as it may be used, so the first stage sorts it all.
void StandInServer::CmdSortInventoryBank(Player& player) {
  if (player.m_PlayerSyncToOwner) player.SortInventoryBankBasic();
}

void StandInServer::FillCorpse(Monster& corpse) {
  engine::Random& random = corpse.world().random();
  const int level = corpse.level;
  corpse.gold(random.Range(level, level * 10 + 1));
  corpse.inventory.Clear();
  if (const std::vector<ItemDropChance>* chances = ScriptableLoots::GetDropForLevel(level))
    for (const ItemDropChance& chance : *chances)
      if (random.value() <= chance.probability) corpse.inventory.Add(ItemSlot(Item(*chance.item), 1));
}

}  // namespace kv
