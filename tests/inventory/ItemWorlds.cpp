/*
 * Prepares connected worlds for tests about items that pass between players, corpses and the
 * ground, and turns what someone holds into text that can be compared. The constructor lets the
 * base class write the item data, loads the drop template from it, registers that with each client
 * and connects them last. Hero and Corpse then place the participants and step the worlds so that
 * the clients know of them. HoldingsOf takes a snapshot of a player and their target through
 * Describe, and each client's pop-ups are noted on the way to their normal handling.
 */
#include "tests/inventory/ItemWorlds.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/items/ScriptableItem.h"
#include "core/support/Extensions.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "net/NetworkClient.h"
#include "net/NetworkMessages.h"
#include "net/NetworkReader.h"
#include "net/RemoteCall.h"
#include "net/SpawnedObjects.h"

namespace kv::test {
namespace {

// Takes the drop template from the project's own resources, so the tests run with the real one. If
// the file can't be opened, the result is an empty text.
std::string ShippedItemTemplate() {
  std::ifstream in(std::filesystem::path(KV_RESOURCES_DIR) / "Templates/Item.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

void WriteItemWorldData(const TempResources& files) {
  // The shared end of several items' JSON, without the closing brace that each use adds. The text
  // before it is wrapped in a std::string because two char pointers can't be joined with +.
  const char* picture = R"("image": "Sprites/Haste", "destroyable": true)";
  files.Write("Items/Herb", std::string(R"({"type": "ScriptableItem", "maxStack": 20, "tradable": true, )") + picture + "}");
  files.Write("Items/Tonic", std::string(R"({"type": "ScriptableItem", "maxStack": 30, "tradable": true, )") + picture + "}");
  files.Write("Items/Relic", std::string(R"({"type": "ScriptableItem", "maxStack": 5, )") + picture + "}");
  files.Write("Items/Cloak",
              std::string(R"({"type": "EquipmentItem", "category": "Chest", "maxStack": 1, "tradable": true, )") +
                  picture + "}");
  files.Write("Items/Pet rename", R"({"type": "ScriptableItem", "maxStack": 10})");
  files.Write("Items/Pet brush", R"({"type": "ScriptableItem", "maxStack": 10})");
  // The two differ in `destroyable`, which just the first one has.
  files.Write("Items/Wolf Pup", R"({"type": "ScriptableItem", "maxStack": 1, "destroyable": true})");
  files.Write("Items/Old Hound", R"({"type": "ScriptableItem", "maxStack": 1})");
  files.Write("Items/Kitten", std::string(R"({"type": "PetItem", "maxStack": 1, )") + picture + "}");
  files.Write("Items/Pony", std::string(R"({"type": "MountItem", "maxStack": 1, )") + picture + "}");
  files.Write("Items/Bank Deed", R"({"type": "ExtendBankItem", "maxStack": 5, "extendValue": 10})");
  // A negative extension, as the counterpart of the 10 slots above.
  files.Write("Items/Empty Deed", R"({"type": "ExtendBankItem", "maxStack": 5, "extendValue": -3})");
  files.Write("Items/Elixir", R"({"type": "UsableItem", "maxStack": 5, "minLevel": 9})");
  files.Write("Items/Draught", R"({"type": "UsableItem", "maxStack": 5, "minLevel": 0})");
  files.Write("Items/Greaves", R"({"type": "EquipmentItem", "category": "Legs", "maxStack": 1, "minLevel": 45})");
  // Besides two certain drops, the table has an entry that names no item and one with a
  // probability of 0, so both edge cases come up whenever it is rolled.
  files.Write("Loots/Low", R"({"type": "ScriptableLoots", "dropChances": [
      {"item": "Elixir", "probability": 1}, {"item": "Herb", "probability": 1}, {"probability": 1},
      {"item": "Draught", "probability": 0}]})");
  files.Write("Loots/High", R"({"type": "ScriptableLoots", "dropChances": [{"item": "Greaves", "probability": 0.5}]})");
  // Stored under the name that the constructor loads and registers with the clients.
  files.Write("Templates/Item", ShippedItemTemplate());
}

Item ItemNamed(const std::string& name) { return Item(ScriptableItem::Get(Extensions::GetStableHashCode(name))); }

// Works on its own copy, so the item passed in stays unbound.
Item Bound(Item item) {
  item.linked = 1;
  return item;
}

// Mentions a field just when it differs from its zero or empty default, so a plain stack reads "3
// Herb" and a bound, dyed one "3 Herb bound dye=255". A field left out here would make two
// different slots compare as equal.
std::string Describe(const ItemSlot& slot) {
  if (slot.amount <= 0) return "empty";
  // Looks the item up in a way that can come back null, so an unknown hash is shown as "?" with
  // the rest of the slot still readable.
  const ScriptableItem* data = ScriptableItem::Find(slot.item.hash);
  std::string text = std::to_string(slot.amount) + " " + (data ? data->name() : "?");
  if (slot.item.linked) text += " bound";
  if (slot.item.dye) text += " dye=" + std::to_string(slot.item.dye);
  if (slot.item.enchant) text += " enchant=" + std::to_string(slot.item.enchant);
  if (slot.item.mode) text += " mode=" + std::to_string(slot.item.mode);
  if (slot.item.rarety) text += " rarety=" + std::to_string(slot.item.rarety);
  if (!slot.item.summonedName.empty()) text += " \"" + slot.item.summonedName + "\"";
  return text;
}

// Empty slots get a text too, so positions in the result match the slot indices.
std::vector<std::string> Describe(const SyncListItemSlot& list) {
  std::vector<std::string> texts;
  for (const ItemSlot& slot : list) texts.push_back(Describe(slot));
  return texts;
}

Holdings HoldingsOf(const Player& player) {
  // The values follow the order of the members in Holdings; the three empty lists are the bank,
  // the pets and the target's inventory, and the last 0 is the target's gold.
  Holdings holdings{Describe(player.inventory), Describe(player.equipment), {}, {}, {}, player.gold(), 0};
  // The bank and pet lists are read just when this component is present; without it they stay
  // empty in the snapshot.
  if (player.m_PlayerSyncToOwner) {
    holdings.bank = Describe(player.inventoryBank());
    holdings.pets = Describe(player.inventoryPet());
  }
  // With no target, its list stays empty and its gold 0, which looks the same as a target that has
  // nothing.
  if (const Entity* target = player.target()) {
    holdings.target = Describe(target->inventory);
    holdings.targetGold = target->gold();
  }
  return holdings;
}

// GoogleTest finds this by its name and prints both snapshots in readable form when a comparison
// fails.
void PrintTo(const Holdings& holdings, std::ostream* out) {
  const auto list = [out](const char* name, const std::vector<std::string>& slots) {
    *out << name << " [";
    for (const std::string& slot : slots) *out << slot << "; ";
    *out << "] ";
  };
  list("inventory", holdings.inventory);
  list("equipment", holdings.equipment);
  list("bank", holdings.bank);
  list("pets", holdings.pets);
  list("target", holdings.target);
  *out << "gold " << holdings.gold << " target gold " << holdings.targetGold;
}

ItemWorlds::ItemWorlds(int clientCount)
    : PlayerWorlds(clientCount, WriteItemWorldData), popups_(static_cast<std::size_t>(clientCount)) {
  // Must come after the base class has written the data. Each client needs the template registered
  // before it is connected, so that a dropped item can be created there.
  const auto* drop = engine::Resources::Load<engine::Template>("Templates/Item");
  for (int i = 0; i < clientCount; ++i) {
    clientWorld(i).Get<engine::NetworkClient>().RegisterPrefab(*drop);
    TapPopups(i);
  }
  ConnectAll();
}

// The slots are added empty on the server's hero, and the two steps let the clients receive them
// before the test goes on.
Player& ItemWorlds::Hero(int i, const std::string& name, engine::Vector3 position, HeroSizes sizes) {
  Player& hero = AddChampion(i, name, position);
  for (int s = 0; s < sizes.inventory; ++s) hero.inventory.Add(ItemSlot());
  for (int s = 0; s < sizes.equipment; ++s) hero.equipment.Add(ItemSlot());
  for (int s = 0; s < sizes.bank; ++s) hero.inventoryBank().Add(ItemSlot());
  for (int s = 0; s < sizes.pets; ++s) hero.inventoryPet().Add(ItemSlot());
  Step(2);
  return hero;
}

// A goblin with its health set to 0. The given slots are added behind whatever its inventory
// already holds.
Monster& ItemWorlds::Corpse(engine::Vector3 position, std::int64_t gold, const std::vector<ItemSlot>& slots) {
  Monster& corpse = Spawn<Monster>(data.goblin(), position);
  corpse.health(0);
  corpse.gold(gold);
  for (const ItemSlot& slot : slots) corpse.inventory.Add(slot);
  Step(2);
  return corpse;
}

// The client's own handling of observer and owner calls, with the pop-ups noted first.
void ItemWorlds::TapPopups(int i) {
  engine::World& world = clientWorld(i);
  // The handler keeps a reference to this element, so `popups_` gets its full size in the
  // constructor and must not be resized while the clients are running.
  std::vector<std::string>& said = popups_[static_cast<std::size_t>(i)];
  world.Get<engine::NetworkClient>().RegisterHandler<engine::RpcMessage>([&world, &said](const engine::RpcMessage& m) {
    const auto& spawned = world.Get<engine::SpawnedObjects>();
    if (m.functionHash == Player::targetSoftPopup.call().hash) {
      // A reader of its own, because reading moves it forward; the call itself is decoded further
      // down by a second reader that starts at the front of the payload.
      engine::NetworkReader reader(m.payload, &spawned);
      // Three single bytes precede the text and have to be read off first. If the text can't be
      // read, an empty pop-up is noted.
      for (int channel = 0; channel < 3; ++channel) reader.Read<std::uint8_t>();
      said.push_back(reader.ReadString().value_or(""));
    }
    engine::NetworkBehaviour* target = engine::RemoteCalls::FindTarget(spawned, m.netId, m.componentIndex, "client");
    const engine::RemoteCall* call = engine::RemoteCalls::Find(m.functionHash);
    // A call for an object or function this client doesn't know is dropped. A pop-up has been
    // noted by then, so it counts even if its target is gone.
    if (!target || !call) return;
    engine::NetworkReader arguments(m.payload, &spawned);
    engine::RemoteCalls::Receive(*call, *target, arguments);
  });
}

}  // namespace kv::test
