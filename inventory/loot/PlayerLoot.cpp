#include <limits>
#include <utility>
#include <vector>

#include "core/support/Utils.h"
#include "engine/scene/World.h"
#include "hud/UILootBox.h"
#include "inventory/loot/GoldShare.h"
#include "inventory/slots/InventoryWork.h"
#include "inventory/slots/SlotList.h"
#include "physics/Collider2D.h"
#include "player/Player.h"
#include "world/Monster.h"

namespace kv {
namespace {

// The player's target when it may be looted now: the player in a state for
// inventory work, the target a dead monster whose collider lies within reach.
Monster* LootableCorpse(const Player& player) {
  if (!player.InventoryOperationsAllowed()) return nullptr;
  auto* corpse = dynamic_cast<Monster*>(player.target());
  if (!corpse || corpse->health() != 0 || !player.collider || !corpse->collider) return nullptr;
  return Utils::ClosestDistance(*player.collider, *corpse->collider) <= player.interactionRange ? corpse : nullptr;
}

}  // namespace

void Player::CmdTakeLootGold() {
  Monster* corpse = LootableCorpse(*this);
  if (!corpse || corpse->gold() <= 0) return;
  std::vector<Player*> members;
  if (party.get().partyId > 0 && party.get().shareGold) members = GetPartyMembersInProximity();
  const GoldShare share = GoldShare::Of(corpse->gold(), members.size());
  // What each one gains (the looter may be a member too), tested before anyone gains.
  std::vector<std::pair<Player*, std::int64_t>> gains{{this, share.looter}};
  for (Player* member : members) {
    if (member == this) gains.front().second += share.each;
    else gains.emplace_back(member, share.each);
  }
  for (const auto& [player, gain] : gains)
    if (player->gold() > std::numeric_limits<std::int64_t>::max() - gain) return;
  for (const auto& [player, gain] : gains) player->gold(player->gold() + gain);
  corpse->gold(0);
}

void Player::CmdTakeLootItem(std::int32_t index) {
  Monster* corpse = LootableCorpse(*this);
  if (!corpse || !SlotList::InRange(corpse->inventory, index)) return;
  ItemSlot slot = corpse->inventory[index];
  // The whole stack or nothing: the add tests the room first.
  if (slot.amount <= 0 || InventoryWork::AddTouchesHeld(*this, slot.item)) return;
  if (!InventoryAdd(slot.item, slot.amount)) return;
  slot.amount = 0;
  corpse->inventory.Set(index, slot);
}

void Player::TargetLootBoxOpen(const Item& chest, const Item& item, std::int32_t convertBlueCoin) {
  if (auto* window = world().FindObjectOfType<UILootBox>(true)) window->Show(chest, item, convertBlueCoin);
}

}  // namespace kv
