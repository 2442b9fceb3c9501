// One server frame of many living things: idle ones with two buffs and their
// recovery ticks, and ones that cast a skill at each other without pause. A
// client over loopback observes every one of them, so the server runs their
// frame and sends what changes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameTypes.h"
#include "bench/support/BenchResources.h"
#include "core/skills/BuffSkill.h"
#include "core/support/Extensions.h"
#include "core/skills/ScriptableSkill.h"
#include "engine/runtime/Clock.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/scene/World.h"
#include "net/LoopbackTransport.h"
#include "net/NetworkClient.h"
#include "net/NetworkServer.h"
#include "net/NetworkTime.h"
#include "world/Monster.h"

namespace kv {
namespace {

using bench::Definition;

constexpr double kFrame = 1.0 / 30;

// A monster that casts its first skill again as soon as it can: start, wait for
// the cast time, finish.
class BenchCaster : public Monster {
 public:
  std::string UpdateServer() override {
    const double now = world().Get<engine::NetworkTime>().time();
    if (currentSkill == -1) {
      if (!CastCheckSelf(skills[0], true) || !CastCheckTarget(skills[0])) return "IDLE";
      currentSkill = 0;
      StartCastSkill(skills[0]);
      return "CASTING";
    }
    if (skills[currentSkill].CastTimeRemaining(now) > 0) return "CASTING";
    FinishCastSkill(skills[currentSkill]);
    currentSkill = -1;
    return "IDLE";
  }
};

// A resources folder with the definitions and the template the frames need.
class BenchResources {
 public:
  BenchResources() : folder_("kv-bench-entity") {
    engine::Types::Register<BenchCaster, Monster>("BenchCaster");
    folder_.Write("Skills/Strike",
                  R"({"type": "BenchStrike", "castTime": {"baseValue": 0.5}, "cooldown": {"baseValue": 1}})");
    for (const char* kind : {"Monster", "BenchCaster"}) {
      nlohmann::json document = {
          {"type", "Template"},
          {"components",
           {{{"type", "NetworkIdentity"}, {"assetId", kind == std::string("Monster")
                                                          ? "6a7f1c00-0000-4000-8000-000000000001"
                                                          : "6a7f1c00-0000-4000-8000-000000000002"}},
            {{"type", kind}, {"syncInterval", 0}}}},
      };
      folder_.Write(std::string("Templates/") + kind, document.dump());
    }
    folder_.Open();
  }
  static const engine::Template& Prototype(const char* kind) {
    return *engine::Resources::Load<engine::Template>(std::string("Templates/") + kind);
  }

 private:
  bench::BenchFolder folder_;
};

// A server and one client that observes everything, on one manual clock.
class BenchWorlds {
 public:
  explicit BenchWorlds(const char* kind) : kind_(kind), server("server", clock), client("client", clock) {
    client.Get<engine::NetworkClient>().RegisterPrefab(BenchResources::Prototype(kind));
    server.Get<engine::NetworkServer>().Listen(serverTransport, "127.0.0.1", 7777);
    client.Get<engine::NetworkClient>().Connect(clientTransport, "127.0.0.1", 7777);
    Frames(2);
    client.Get<engine::NetworkClient>().Ready();
    Frames(2);
  }
  template <class T>
  T& Spawn() {
    engine::SceneObject& object = server.Instantiate(BenchResources::Prototype(kind_));
    server.Get<engine::NetworkServer>().Spawn(object);
    return *object.GetComponent<T>();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      clock.Advance(kFrame);
      server.Step();
      client.Step();
    }
  }

  const char* kind_;
  engine::ManualClock clock;
  engine::LoopbackTransport serverTransport;
  engine::LoopbackTransport clientTransport;
  engine::World server;
  engine::World client;
};

// Times the server's frames alone; the client reads what they sent between them.
void RunServerFrames(benchmark::State& state, BenchWorlds& worlds, int entities) {
  for (auto _ : state) {
    worlds.clock.Advance(kFrame);
    worlds.server.Step();
    state.PauseTiming();
    worlds.client.Step();
    state.ResumeTiming();
  }
  state.counters["entity"] =
      benchmark::Counter(entities, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ServerFrameIdleEntitiesWithTwoBuffs(benchmark::State& state) {
  BenchResources resources;
  BenchWorlds worlds("Monster");
  const int count = static_cast<int>(state.range(0));
  const auto& might = dynamic_cast<const BuffSkill&>(Definition("Might"));
  const auto& swift = dynamic_cast<const BuffSkill&>(Definition("Swift"));
  for (int i = 0; i < count; ++i) {
    Monster& monster = worlds.Spawn<Monster>();
    monster._stamina = {0, 0};
    monster._healthMax = {100, 0};
    monster.health(100);
    monster.AddOrRefreshBuff(Buff(0u, might, 1, 0));
    monster.AddOrRefreshBuff(Buff(0u, swift, 1, 0));
  }
  worlds.Frames(30);  // the recovery ticks are running
  RunServerFrames(state, worlds, count);
}
BENCHMARK(BM_ServerFrameIdleEntitiesWithTwoBuffs)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_ServerFrameCastingEntities(benchmark::State& state) {
  BenchResources resources;
  BenchWorlds worlds("BenchCaster");
  const int count = static_cast<int>(state.range(0));
  std::vector<BenchCaster*> casters;
  for (int i = 0; i < count; ++i) {
    BenchCaster& caster = worlds.Spawn<BenchCaster>();
    caster._stamina = {0, 0};
    caster._healthMax = {1'000'000'000, 0};
    caster.health(1'000'000'000);
    Skill strike(&Definition("Strike"), 0);
    strike.level = 1;
    caster.skills.Add(strike);
    casters.push_back(&caster);
  }
  // In pairs, each at the other.
  for (std::size_t i = 0; i + 1 < casters.size(); i += 2) {
    casters[i]->target(casters[i + 1]);
    casters[i + 1]->target(casters[i]);
  }
  worlds.Frames(30);
  RunServerFrames(state, worlds, count);
}
BENCHMARK(BM_ServerFrameCastingEntities)->Arg(1'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kv
