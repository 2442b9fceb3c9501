/*
 * Applies the effect of a used item to the player and reports whether anything happened. Use
 * passes the item to Effect, which finds its kind by dynamic_cast and calls the helper for it. A
 * helper returns false to refuse, and only a true result lets Use go on to the base class step.
 * The inventory index travels along because the helpers themselves take the used item from its
 * slot.
 */
#include "server/items/StandInItemUses.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/items/DyeItem.h"
#include "core/items/ExtendBankItem.h"
#include "core/tables/WholeNumber.h"
#include "engine/assets/Template.h"
#include "engine/scene/World.h"
#include "inventory/items/LearnEmojiItem.h"
#include "inventory/items/LearnTitleItem.h"
#include "inventory/items/LootBoxItem.h"
#include "inventory/items/MoneyItem.h"
#include "inventory/items/PlayerGradeItem.h"
#include "inventory/items/SummonObjectItem.h"
#include "inventory/operations/ItemPopup.h"
#include "inventory/operations/ItemSlotMoves.h"
#include "net/NetworkServer.h"
#include "player/Player.h"
#include "world/GuildFlag.h"

namespace kv {
namespace {

// The object goes one unit ahead of the player; a guild flag belongs to the player's guild.
bool Summon(Player& player, const SummonObjectItem& item, int index) {
  if (!item.gobToSpawn) return false;
  const engine::Vector3 at = player.transform().position();
  const engine::Vector2 ahead = player.lookDirection.normalized();
  engine::SceneObject& object = player.world().Instantiate(*item.gobToSpawn, {at.x + ahead.x, at.y + ahead.y, at.z});
  if (auto* flag = object.GetComponent<GuildFlag>()) flag->rewardOwner = player.guild.get().name;
  player.world().Get<engine::NetworkServer>().Spawn(object);
  // Taken only once the object stands in the world and is spawned on the network. An item that is
  // not consumed still counts as used.
  if (item.consumeObject) ItemSlotMoves::TakeOne(player.inventory, index);
  return true;
}

// The item a roll wins: one of `items` as likely as another, or the range of `itemsCalc` the roll falls in.
const ScriptableItem* Roll(const LootBoxItem& box, engine::Random& random) {
  if (box.equalityChance) {
    std::vector<const ScriptableItem*> entries;
    for (const ScriptableItemLootBox& entry : box.items)
      if (entry.item) entries.push_back(entry.item);
    // Entries without an item were left out above, so they do not lower the chances of the others;
    // a box with none left wins nothing.
    if (entries.empty()) return nullptr;
    return entries[static_cast<std::size_t>(random.Range(0, static_cast<int>(entries.size())))];
  }
  // A roll of exactly 1 counts in the range that ends there.
  const float roll = std::min(random.value(), std::nextafter(1.0f, 0.0f));
  // Each range includes its start and excludes its end. With ranges 0 to 0.25 and 0.25 to 1, a
  // roll of 0.25 wins the second. A roll that falls in a gap between ranges, or in a range without
  // an item, wins nothing.
  for (const ScriptableItemLootBoxCalc& entry : box.itemsCalc)
    if (entry.item && roll >= entry.chanceMin && roll < entry.chanceMax) return entry.item;
  return nullptr;
}

// The box goes first, so its slot can take the item won; with no room it comes back.
bool Open(Player& player, const LootBoxItem& box, int index) {
  const ScriptableItem* won = Roll(box, player.world().random());
  // Nothing has been taken yet, so a roll without a prize leaves the box in the inventory.
  if (!won) return false;
  // A copy, made before the box is taken: it restores the slot if the prize finds no room, and it
  // names the opened box in the message to the client.
  const ItemSlot boxSlot = player.inventory[index];
  ItemSlotMoves::TakeOne(player.inventory, index);
  const Item prize(*won);
  if (!player.InventoryAdd(prize, 1)) {
    player.inventory.SetWhole(index, boxSlot);
    ItemPopup::Refusal(player, "Your inventory is full");
    return false;
  }
  Player::targetLootBoxOpen.Send(player, boxSlot.item, prize, std::int32_t{-1});
  return true;
}

// A list of the owner-only state that learns `value` once.
template <class List, class Value>
bool Learn(Player& player, List& list, const Value& value, int index) {
  // A value already known refuses the use, so the list gets no duplicate and the item is not
  // spent.
  if (std::ranges::find(list, value) != list.end()) return false;
  list.Add(value);
  ItemSlotMoves::TakeOne(player.inventory, index);
  return true;
}

bool Grade(Player& player, const PlayerGradeItem& item, int index) {
  // Never a step down.
  if (item.grade <= player.m_Grade.get()) return false;
  player.m_Grade = item.grade;
  ItemSlotMoves::TakeOne(player.inventory, index);
  return true;
}

bool Pay(Player& player, const MoneyItem& item, int index) {
  // Type 0 pays gold and type 1 pays coins; another type is refused here, which lets the choice
  // below treat everything but 0 as coins. The positive value also keeps the subtraction in the
  // overflow test within range.
  if (item.value <= 0 || (item.type != 0 && item.type != 1)) return false;
  const auto plus = [&item](std::int64_t purse) {
    // The purse stops at the largest 64-bit value instead of overflowing. If it is 5 below that
    // maximum and the item pays 10, the test sees that the purse exceeds the maximum less 10 and
    // returns the maximum.
    return purse > std::numeric_limits<std::int64_t>::max() - item.value ? std::numeric_limits<std::int64_t>::max()
                                                                         : purse + item.value;
  };
  if (item.type == 0) player.gold(plus(player.gold()));
  else player.coins = plus(player.coins.get());
  ItemSlotMoves::TakeOne(player.inventory, index);
  return true;
}

bool Dye(Player& player, const DyeItem& item, int index) {
  // The player decides whether the dye can be applied; a refusal leaves the item where it is.
  if (!player.DyeItem(item.category, item.colorDye)) return false;
  ItemSlotMoves::TakeOne(player.inventory, index);
  return true;
}

// The bank grows by the item's slots, up to a bound that no data can pass.
bool Extend(Player& player, const ExtendBankItem& item, int index) {
  constexpr int kMostBankSlots = 300;
  if (!player.m_PlayerSyncToOwner || item.extendValue <= 0) return false;
  SyncListItemSlot& bank = player.inventoryBank();
  // Added in 64 bits, so a huge extendValue cannot wrap round and pass. A bank of 290 slots
  // accepts 10 more, since 300 is allowed, but refuses 11 outright instead of growing part of the
  // way.
  if (std::int64_t{bank.size()} + item.extendValue > kMostBankSlots) return false;
  for (std::int32_t i = 0; i < item.extendValue; ++i) bank.Add(ItemSlot());
  // Set from the list after it has grown, so the stored size and the number of slots agree.
  player.inventoryBankSize(bank.size());
  ItemSlotMoves::TakeOne(player.inventory, index);
  return true;
}

bool Effect(Player& player, const UsableItem& item, int index) {
  if (const auto* summon = dynamic_cast<const SummonObjectItem*>(&item)) return Summon(player, *summon, index);
  if (const auto* box = dynamic_cast<const LootBoxItem*>(&item)) return Open(player, *box, index);
  if (const auto* dye = dynamic_cast<const DyeItem*>(&item)) return Dye(player, *dye, index);
  if (const auto* extend = dynamic_cast<const ExtendBankItem*>(&item)) return Extend(player, *extend, index);
  if (const auto* grade = dynamic_cast<const PlayerGradeItem*>(&item)) return Grade(player, *grade, index);
  if (const auto* money = dynamic_cast<const MoneyItem*>(&item)) return Pay(player, *money, index);
  // The kinds below write to the owner-only state, so they are refused without it. The kinds above
  // come first because they do not all need it; Extend makes the test for itself.
  PlayerSyncToOwner* owner = player.m_PlayerSyncToOwner.get();
  if (!owner) return false;
  if (const auto* emoji = dynamic_cast<const LearnEmojiItem*>(&item))
    return Learn(player, owner->inventoryEmojie, emoji->id, index);
  if (const auto* title = dynamic_cast<const LearnTitleItem*>(&item))
    return Learn(player, owner->inventoryTitle, title->title, index);
  return false;
}

}  // namespace

bool StandInItemUses::Use(Player& player, const UsableItem& item, int inventoryIndex) {
  if (!Effect(player, item, inventoryIndex)) return false;
  // The qualified name calls the base class body directly, without virtual dispatch. It runs only
  // after a successful effect, so a refused use starts no cooldown.
  item.UsableItem::Use(player, inventoryIndex);
  return true;
}

}  // namespace kv
