// The server's inventory work: a stream of inventory commands from a thousand
// players, and the sort of a full 60-slot inventory.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/support/BenchResources.h"
#include "core/items/ScriptableItem.h"
#include "core/support/Extensions.h"
#include "engine/runtime/Clock.h"
#include "engine/scene/World.h"
#include "inventory/operations/InventorySort.h"
#include "net/NetworkIdentity.h"
#include "net/NetworkServer.h"
#include "player/Player.h"
#include "player/PlayerSyncToOwner.h"

namespace kv {
namespace {

// Twelve definitions of every kind the sort carries forward, written once into
// a folder of this run's own; the resources folder is theirs again at every call
// (other benchmarks move it).
const std::vector<std::string>& Definitions() {
  // Declared before the names, whose initializer writes into it. Both are built on the first call
  // only.
  static const bench::BenchFolder folder("kv-inventory-bench");
  static const std::vector<std::string> names = [] {
    std::vector<std::string> written;
    const auto write = [&](const std::string& name, const std::string& json) {
      folder.Write("Items/" + name, json);
      written.push_back(name);
    };
    for (const char* name : {"Apple", "Stone", "Feather", "Bone"})
      write(name, R"({"type": "ScriptableItem", "maxStack": 20, "destroyable": true})");
    for (const char* name : {"Red Potion", "Blue Potion"})
      write(name, R"({"type": "PotionItem", "maxStack": 10, "usageHealth": 10})");
    for (const char* name : {"Axe", "Sword", "Bow"})
      write(name, R"({"type": "WeaponItem", "category": "Weapon", "maxStack": 1})");
    write("Helm", R"({"type": "EquipmentItem", "category": "Head", "maxStack": 1})");
    for (const char* name : {"Home Scroll", "Town Scroll"})
      write(name, R"({"type": "WarpItem", "maxStack": 1})");
    return written;
  }();
  // Outside the initializers, so it runs on each call and not just the first.
  folder.Open();
  return names;
}

// Slots of random definitions and amounts, a sixth of them empty.
std::vector<ItemSlot> RandomSlots(std::mt19937& random, int count) {
  const std::vector<std::string>& names = Definitions();
  std::vector<ItemSlot> slots;
  for (int i = 0; i < count; ++i) {
    // Each slot is empty with a chance of one in six, so the number of empty ones varies around
    // count / 6: about 10 of 60.
    if (random() % 6 == 0) {
      slots.emplace_back();
      continue;
    }
    const ScriptableItem& data =
        ScriptableItem::Get(Extensions::GetStableHashCode(names[random() % names.size()]));
    // Amounts run from 1 to maxStack: a remainder of 19 with a maxStack of 20 gives a full stack,
    // and a maxStack of 1 gives 1. The modulus needs a maxStack of at least 1, which the twelve
    // definitions have.
    slots.emplace_back(Item(data), 1 + static_cast<int>(random() % static_cast<unsigned>(data.maxStack)));
  }
  return slots;
}

// A server world with spawned players and filled inventories. It never listens, so no remote
// client takes part in the figures.
class ServerPlayers {
 public:
  ServerPlayers(int count, int slots) : world_("server", clock_) {
    // A fixed seed gives the same inventories in every run, so figures can be compared.
    std::mt19937 random(7);
    for (int i = 0; i < count; ++i) {
      engine::SceneObject& object = world_.CreateObject("Player" + std::to_string(i));
      object.AddComponent<engine::NetworkIdentity>();
      object.AddComponent<PlayerSyncToOwner>();
      Player& player = object.AddComponent<Player>();
      for (const ItemSlot& slot : RandomSlots(random, slots)) player.inventory.Add(slot);
      world_.Get<engine::NetworkServer>().Spawn(object);
      players_.push_back(&player);
    }
    // One step before any timing, so the first measured frame is not also the first after the
    // spawns.
    Frame();
  }
  void Frame() {
    clock_.Advance(0.1);
    world_.Step();
  }
  Player& operator[](std::size_t i) { return *players_[i]; }
  std::size_t size() const { return players_.size(); }

 private:
  // Declared before the world, which is built with it and must be destroyed first.
  engine::ManualClock clock_;
  engine::World world_;
  // Not owned: the players are components of the world's objects.
  std::vector<Player*> players_;
};

// 100,000 moves, merges and splits from 1,000 players, then the frame that
// flushes their changes; the commands' bodies as the server runs them.
void BM_InventoryCommandsOfAThousandPlayers(benchmark::State& state) {
  Definitions();
  ServerPlayers players(1000, 30);
  std::mt19937 random(11);
  struct Command {
    int kind, from, to, number;
  };
  std::vector<Command> commands(100000);
  // Slot indexes run from 0 to 29, matching the 30 slots each player gets, and from may equal to.
  // The commands are drawn before the timed loop, so random numbers cost nothing in the figures.
  for (Command& c : commands)
    c = {static_cast<int>(random() % 4), static_cast<int>(random() % 30), static_cast<int>(random() % 30),
         1 + static_cast<int>(random() % 4)};
  for (auto _ : state) {
    // Commands go round the players in turn, 100 to each per iteration: command 2005 goes to
    // player 5. The inventories are not reset, so each iteration carries on from the state the
    // last one left.
    for (std::size_t i = 0; i < commands.size(); ++i) {
      Player& player = players[i % players.size()];
      const Command& c = commands[i];
      switch (c.kind) {
        case 0: player.CmdSwapInventoryInventory(c.from, c.to); break;
        case 1: player.CmdInventoryMerge(c.from, c.to); break;
        case 2: player.CmdInventorySplit(c.from, -1, c.number); break;
        // Kind 3 merges the other way round, so about half of the commands are merges and a
        // quarter each swaps and splits.
        default: player.CmdInventoryMerge(c.to, c.from); break;
      }
    }
    players.Frame();
  }
  // Counts commands, so the reported rate is commands per second with the frame's cost included.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(commands.size()));
}
BENCHMARK(BM_InventoryCommandsOfAThousandPlayers)->Unit(benchmark::kMillisecond);

void BM_SortASixtySlotInventory(benchmark::State& state) {
  Definitions();
  ServerPlayers players(1, 60);
  std::mt19937 random(3);
  const std::vector<ItemSlot> shuffled = RandomSlots(random, 60);
  Player& player = players[0];
  for (auto _ : state) {
    state.PauseTiming();
    // Restores the same unsorted slots, untimed; otherwise each iteration after the first would
    // sort an inventory already in order. Set writes to existing indexes, so the 60 here must
    // match the slots the player was made with.
    for (int i = 0; i < 60; ++i) player.inventory.Set(i, shuffled[static_cast<std::size_t>(i)]);
    state.ResumeTiming();
    // No frame is stepped in this loop, so the time covers the sort and its writes to the
    // inventory, not the flush of the changes.
    InventorySort::Sort(player.inventory);
  }
}
BENCHMARK(BM_SortASixtySlotInventory)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kv
