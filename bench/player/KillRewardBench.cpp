// The reward of one monster kill by a party of eight whose clients all observe
// the killer: each member's experience share (and its level-ups), its number
// sent to its client, and the guild's experience, all eight being of one guild.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "engine/runtime/Clock.h"
#include "engine/scene/World.h"
#include "net/LoopbackTransport.h"
#include "net/NetworkIdentity.h"
#include "net/NetworkServer.h"
#include "player/Player.h"
#include "player/PlayerSyncToOwner.h"
#include "social/GuildSystem.h"
#include "world/Monster.h"

namespace kv {
namespace {

constexpr int kMembers = 8;
// Kills between two server frames, which send what the kills changed.
constexpr int kKillsPerFrame = 1000;

void BM_KillRewardForAPartyOfEight(benchmark::State& state) {
  RegisterGameTypes();
  engine::ManualClock clock;
  engine::LoopbackTransport serverTransport;
  std::vector<std::unique_ptr<engine::LoopbackTransport>> clients;
  engine::World world("server", clock);
  engine::NetworkServer& server = world.Get<engine::NetworkServer>();
  server.Listen(serverTransport, "127.0.0.1", 9901);
  for (int i = 0; i < kMembers; ++i) {
    clients.push_back(std::make_unique<engine::LoopbackTransport>());
    clients.back()->ClientConnect("127.0.0.1", 9901);
  }
  clock.Advance(0.1);
  world.Step();

  world.Get<GuildSystem>().guilds["Ash"] = Guild{"Ash", "", {}, 0, 1};
  Party party{1, {}, true, false};
  std::vector<Player*> members;
  for (const auto& [id, connection] : server.connections()) {
    server.SetClientReady(*connection);
    engine::SceneObject& object = world.CreateObject("Member" + std::to_string(id));
    object.AddComponent<engine::NetworkIdentity>();
    object.AddComponent<PlayerSyncToOwner>();
    Player& member = object.AddComponent<Player>();
    member.level = 10;
    member.maxLevel = 60;
    member.guild = Guild{"Ash", "", {}, 0, 1};
    member.skillExperienceIndex(-1);
    server.AddPlayerForConnection(*connection, object);
    party.members.push_back(member.name());
    members.push_back(&member);
  }
  for (Player* member : members) member->party = party;
  engine::SceneObject& body = world.CreateObject("Goblin");
  body.AddComponent<engine::NetworkIdentity>();
  Monster& goblin = body.AddComponent<Monster>();
  goblin.level = 10;
  server.Spawn(body);
  auto frame = [&] {
    clock.Advance(0.1);
    world.Step();
    for (auto& client : clients) client->Poll();
  };
  frame();

  Player& killer = *members.front();
  int kills = 0;
  for (auto _ : state) {
    goblin.health(0);
    killer.OnDamageDealtToMonster(goblin);
    if (++kills == kKillsPerFrame) {
      state.PauseTiming();
      frame();
      kills = 0;
      state.ResumeTiming();
    }
  }
  state.counters["members"] = kMembers;
  state.counters["level"] = killer.level.get();
}
BENCHMARK(BM_KillRewardForAPartyOfEight)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kv
