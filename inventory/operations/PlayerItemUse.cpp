// Using an inventory item, and the item cooldowns by category.
#include "core/items/ScriptableItem.h"
#include "core/items/UsableItem.h"
#include "core/support/Extensions.h"
#include "inventory/operations/InventoryHolds.h"
#include "player/Player.h"

namespace kv {

void Player::CmdUseInventoryItem(std::int32_t index) {
  if (!InventoryOperationsAllowed() || index < 0 || index >= inventory.size()) return;
  if (InventoryHolds::Holds(*this, index)) return;
  const ItemSlot slot = inventory[index];
  if (slot.amount <= 0) return;
  const auto* usable = dynamic_cast<const UsableItem*>(ScriptableItem::Find(slot.item.hash));
  if (!usable || !usable->CanUse(*this, index)) return;
  // The observers receive the item as it was, also when the use took the last one;
  // a use that did nothing tells them nothing.
  if (usable->Use(*this, index)) rpcUsedItem.Send(*this, slot.item);
}

void Player::RpcUsedItem(const Item& item) {
  if (const auto* usable = dynamic_cast<const UsableItem*>(ScriptableItem::Find(item.hash))) usable->OnUsed(*this);
}

float Player::GetItemCooldown(const std::string& cooldownCategory) const {
  const double* end = itemCooldowns.TryGet(Extensions::GetStableHashCode(cooldownCategory));
  const double now = Now();
  return end && *end > now ? static_cast<float>(*end - now) : 0.0f;
}

void Player::SetItemCooldown(const std::string& cooldownCategory, float cooldown) {
  itemCooldowns.Set(Extensions::GetStableHashCode(cooldownCategory), Now() + cooldown);
}

}  // namespace kv
