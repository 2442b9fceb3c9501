/*
 * Sets up the game data and the two worlds that the inventory tests run in, and gives them short
 * ways to fill, read and count one player's slots. The data writer is handed to `worlds` when the
 * fixture is constructed, and `SetUp` then connects the client, creates Alice and gives her slots;
 * until that has run, `alice` is null and the helpers can't be used. Fill and Enter change the
 * server's Alice and then step the worlds twice, so a test that reads the client's copy afterwards
 * sees the new state. Amounts, Names and Units read the server's side.
 */
#include "tests/inventory/InventoryFixture.h"

#include "core/items/ScriptableItem.h"
#include "core/support/Extensions.h"
#include "engine/assets/Reflection.h"
#include "net/NetworkTime.h"
#include "player/GameServer.h"
#include "server/StandInServer.h"
#include "tests/player/PlayerData.h"

namespace kv::test {

// The base use runs first, so the cooldown starts even for an item that then reports failure. A
// false result leaves the stack as it was.
bool CountingItem::Use(Player& player, int inventoryIndex) const {
  UsableItem::Use(player, inventoryIndex);
  if (!works) return false;
  // This is a copy of the slot: the reduced stack counts only once `Set` writes it back to the
  // list. From a stack of one it writes back an amount of 0, which the tests read as an empty
  // slot.
  ItemSlot slot = player.inventory[inventoryIndex];
  slot.DecreaseAmount(1);
  player.inventory.Set(inventoryIndex, slot);
  return true;
}

// Makes `works` settable from the item's JSON. "Dud" sets it to false; "Charm" leaves it out and
// keeps the member's default of true.
void CountingItem::Fields(engine::FieldVisitor& visitor) {
  UsableItem::Fields(visitor);
  visitor.Field("works", works);
}

void WriteItemRulesData(const TempResources& files) {
  // The type name must be known before an item file that names "CountingItem" is loaded.
  engine::Types::Register<CountingItem, UsableItem>("CountingItem");
  WritePlayerData(files);
  files.Write("Items/Charm", R"({"type": "CountingItem", "maxStack": 10, "cooldown": 3, "minLevel": 5})");
  files.Write("Items/Dud", R"({"type": "CountingItem", "maxStack": 10, "maxLevel": 3, "works": false})");
  // Both potions name the same cooldown category, so drinking one also blocks the other for its 2
  // seconds.
  files.Write("Items/Red Potion", R"({"type": "PotionItem", "maxStack": 10, "usageHealth": 50, "cooldown": 2,
      "_cooldownCategory": "Potion", "destroyable": true})");
  files.Write("Items/Blue Potion", R"({"type": "PotionItem", "maxStack": 10, "usageMana": 10, "cooldown": 2,
      "_cooldownCategory": "Potion"})");
  files.Write("Items/Pebble", R"({"type": "ScriptableItem", "maxStack": 5, "destroyable": true})");
  files.Write("Items/Relic", R"({"type": "ScriptableItem", "maxStack": 5})");
  files.Write("Items/Unbind item", R"({"type": "ScriptableItem", "maxStack": 10})");
  files.Write("Items/Axe A", R"({"type": "WeaponItem", "category": "Weapon", "maxStack": 1, "destroyable": true})");
  files.Write("Items/Axe B", R"({"type": "WeaponItem", "category": "Weapon", "maxStack": 1})");
  files.Write("Items/Iron Helm", R"({"type": "EquipmentItem", "category": "Head", "maxStack": 1, "minLevel": 5})");
  files.Write("Items/Arrow", R"({"type": "AmmoItem", "category": "Ammo", "maxStack": 100})");
  files.Write("Items/Warp Scroll", R"({"type": "WarpItem", "maxStack": 1, "cooldown": 1, "position": [7, 3]})");
  // The templates written here carry different asset ids, ending in d1, d2 and d3, so that they
  // can be told apart by id. A new template needs an id of its own.
  files.Write("Templates/PonyBody", R"({"type": "Template", "components": [
      {"type": "NetworkIdentity", "assetId": "0b6c2f2e-5d41-4b1a-9c3e-7a1f00e1a0d1"},
      {"type": "Mount", "_healthMax": {"baseValue": 80}}]})");
  files.Write("Items/Big Potion", R"({"type": "PotionItem", "maxStack": 10, "usageHealth": 101})");
  files.Write("Items/Mana Draught", R"({"type": "PotionItem", "maxStack": 10, "usageMana": 5})");
  files.Write("Items/Reset Stone", R"({"type": "ResetAttributePoint", "maxStack": 5})");
  files.Write("Items/Cleave Book", R"({"type": "UpgradeSkillItem", "maxStack": 5, "skill": "Cleave", "rank": 3})");
  files.Write("Items/Gold Pouch", R"({"type": "MoneyItem", "maxStack": 5, "moneyType": 0, "value": 25})");
  files.Write("Items/Mystery Box", R"({"type": "LootBoxItem", "maxStack": 5,
      "itemsCalc": [{"chanceMin": 0, "chanceMax": 1, "item": "Pebble"}]})");
  files.Write("Items/Wave", R"({"type": "LearnEmojiItem", "maxStack": 5, "id": 3})");
  // The second collider sits on the child "Lid", so code that looks at the root's components alone
  // finds one collider, not two.
  files.Write("Templates/Crate", R"({"type": "Template", "components": [
      {"type": "NetworkIdentity", "assetId": "0b6c2f2e-5d41-4b1a-9c3e-7a1f00e1a0d2"},
      {"type": "TemporaryNetworkGob"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}],
      "children": [{"name": "Lid", "components": [{"type": "BoxCollider2D", "size": [0.25, 0.25]}]}]})");
  files.Write("Items/Crate Kit", R"({"type": "GroundBuildItem", "maxStack": 5, "gobToSpawn": "Templates/Crate"})");
  files.Write("Items/Eraser", R"({"type": "GroundBuildItem", "maxStack": 1, "eraser": true})");
  files.Write("Items/Goblin Call", R"({"type": "MonsterScrollItem", "maxStack": 5, "spawns": [
      {"monster": "Templates/Goblin", "amount": 3, "distanceMultiplier": 2},
      {"monster": "Templates/Goblin", "amount": 0, "distanceMultiplier": 2}]})");
  files.Write("Items/Forget Scroll", R"({"type": "ResetSpellsPoints", "maxStack": 5})");
  files.Write("Items/Horn", R"({"type": "LaunchSpellItem", "maxStack": 1, "BuffOnEveryOneServer": "Haste",
      "messageOnUse": " blows the horn", "unconsume": true})");
  files.Write("Items/Drum", R"({"type": "LaunchSpellItem", "maxStack": 5, "buffOnGuild": "Haste",
      "messageOnUse": " beats the drum"})");
  files.Write("Items/Red Dye", R"({"type": "DyeItem", "maxStack": 5, "category": "Weapon", "colorDye": [1, 0, 0, 1]})");
  files.Write("Items/Bank Key", R"({"type": "ExtendBankItem", "maxStack": 5, "extendValue": 6})");
  files.Write("Templates/Flag", R"({"type": "Template", "components": [
      {"type": "NetworkIdentity", "assetId": "0b6c2f2e-5d41-4b1a-9c3e-7a1f00e1a0d3"}, {"type": "GuildFlag"}]})");
  files.Write("Items/Flag Kit", R"({"type": "SummonObjectItem", "maxStack": 1, "gobToSpawn": "Templates/Flag"})");
  files.Write("Items/Wolf Pup", R"({"type": "PetItem", "maxStack": 1})");
  files.Write("Items/Pony", R"({"type": "MountItem", "maxStack": 1, "summonPrefab": "Templates/PonyBody"})");
}

void InventoryFixture::SetUp() {
  worlds.ConnectAll();
  alice = &worlds.AddChampion(0, "Alice");
  GiveRules(*alice);
  // Valid indices are therefore 0 to 5, and the tests use 6 as the first one out of range.
  for (int i = 0; i < 6; ++i) alice->inventory.Add(ItemSlot());
  // Whatever slot descriptions the champion came with are dropped, so that the loop below can
  // build both lists together: entry i of `equipmentInfo` describes slot i of `equipment`.
  alice->equipmentInfo.clear();
  for (const char* category : {"Head", "Weapon", "Ammo"}) {
    alice->equipmentInfo.push_back({category, {}, {}});
    alice->equipment.Add(ItemSlot());
  }
  for (int i = 0; i < 4; ++i) alice->inventoryBank().Add(ItemSlot());
  // Lets the new lists reach the client before a test asks for its copy through `Own`.
  worlds.Step(2);
}

// Builds a new Item on each call, so values drawn at creation, such as a mount's `shiny`, can
// differ between two calls with the same name.
Item InventoryFixture::Of(const char* name) { return Item(ScriptableItem::Get(Extensions::GetStableHashCode(name))); }

// Writes just the slots listed, from index 0 on, and leaves later ones untouched: a test that
// fills twice must list or clear what the first round left behind. The list may not be longer than
// the inventory. `{}` stands for an empty slot, as it gives an empty name.
void InventoryFixture::Fill(const std::vector<std::pair<std::string, int>>& slots) {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const auto& [name, amount] = slots[i];
    alice->inventory.Set(static_cast<int>(i), name.empty() ? ItemSlot() : ItemSlot(Of(name.c_str()), amount));
  }
  worlds.Step(2);
}

void InventoryFixture::Enter(const char* state) {
  // The state machine is installed once per world, so a test may call this for several states in
  // turn.
  if (!GameServer::In(worlds.serverWorld)) StandInServer::InstallIn(worlds.serverWorld);
  // The text is wrapped in a std::string because == on two char pointers would compare addresses.
  // The stun ends 600 seconds ahead, far beyond the few steps a test takes. Any other text takes
  // the health branch, and the assertion below fails if the state reached isn't the one asked for.
  if (std::string(state) == "STUNNED") alice->stunTimeEnd = worlds.serverWorld.Get<engine::NetworkTime>().time() + 600;
  else alice->health(0);
  worlds.Step(2);
  ASSERT_EQ(alice->state(), state);
}

std::vector<int> InventoryFixture::Amounts() const {
  std::vector<int> amounts;
  for (const ItemSlot& slot : alice->inventory) amounts.push_back(slot.amount);
  return amounts;
}

std::vector<std::string> InventoryFixture::Names() const {
  std::vector<std::string> names;
  // The name is looked up for occupied slots alone; an empty one gives "" so that positions still
  // match the slot indices.
  for (const ItemSlot& slot : alice->inventory) names.push_back(slot.amount > 0 ? slot.item.name() : "");
  return names;
}

std::int64_t InventoryFixture::Units(const char* name) const {
  const std::int32_t hash = Extensions::GetStableHashCode(name);
  std::int64_t units = 0;
  const auto count = [&](const ItemSlot& slot) {
    // An emptied slot may still carry the hash of its former item, so the amount is checked as
    // well.
    if (slot.amount > 0 && slot.item.hash == hash) units += slot.amount;
  };
  for (const ItemSlot& slot : alice->inventory) count(slot);
  for (const ItemSlot& slot : alice->equipment) count(slot);
  for (const ItemSlot& slot : alice->inventoryBank()) count(slot);
  count(alice->trash.get());
  return units;
}

}  // namespace kv::test
