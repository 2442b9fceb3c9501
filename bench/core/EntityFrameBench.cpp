// One server frame of many living things: idle ones with two buffs and their
// recovery ticks, and ones that cast a skill at each other without pause. A
// client over loopback observes every one of them, so the server runs their
// frame and sends what changes. The things come in over one second, as they do
// on a running server, so their one-second ticks fall in every frame, or all in
// one frame, as a scene's monsters do; each run also reports its slowest frame
// and what the client received per frame. The runs from 1,000 to 16,000 things
// show how the cost grows with their number. The casting runs are made twice:
// with the client world stepping its copies between the server's frames, and
// with the server alone (the client's packets are counted and dropped), which
// leaves the server's data in the caches from one frame to the next.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <span>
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
#include "world/Monster.h"

namespace kv {
namespace {

using bench::Definition;

constexpr double kFrame = 1.0 / 30;

// A monster that casts its first skill again as soon as it can: start, wait for
// the cast time, finish. It reads its skill from the entity's frame copies, as a
// casting step does in every frame.
class BenchCaster : public Monster {
 public:
  EntityState UpdateServer() override {
    const double now = Now();
    const int casting = currentSkillIndex();
    if (casting == -1) {
      if (!FrameSkill(0).IsReady(now) || !CastCheckSelf(skills[0], true) || !CastCheckTarget(skills[0]))
        return EntityState::IDLE;
      currentSkill = 0;
      StartCastSkill(skills[0]);
      return EntityState::CASTING;
    }
    if (FrameSkill(casting).CastTimeRemaining(now) > 0) return EntityState::CASTING;
    FinishCastSkill(skills[casting]);
    currentSkill = -1;
    return EntityState::IDLE;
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
    auto received = clientTransport.clientEvents.data;
    clientTransport.clientEvents.data = [this, received](std::span<const std::uint8_t> packet, int channel) {
      bytesReceived += packet.size();
      received(packet, channel);
    };
  }
  // `count` things of the template's kind, spread evenly over one second of
  // frames (or all in one), each made ready by `setup` once it is spawned.
  template <class T>
  void Spawn(int count, bool overOneSecond, const std::function<void(T&)>& setup) {
    const int frames = overOneSecond ? static_cast<int>(1 / kFrame + 0.5) : 1;
    for (int frame = 0; frame < frames; ++frame) {
      for (int i = count * frame / frames; i < count * (frame + 1) / frames; ++i) {
        engine::SceneObject& object = server.Instantiate(BenchResources::Prototype(kind_));
        server.Get<engine::NetworkServer>().Spawn(object);
        setup(*object.GetComponent<T>());
      }
      Frames(1);
    }
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      clock.Advance(kFrame);
      server.Step();
      client.Step();
    }
  }
  // From now on the client's packets are counted and dropped, the client world not stepped.
  void ServerAlone() {
    clientStepped = false;
    clientTransport.clientEvents.data = [this](std::span<const std::uint8_t> packet, int) {
      bytesReceived += packet.size();
    };
  }
  // Out of line, like the server's frame below, so that a profiler can take
  // either world's frame apart.
  [[gnu::noinline]] void ServerFrame() { server.Step(); }
  [[gnu::noinline]] void ClientReads() {
    if (clientStepped) client.Step();
    else clientTransport.Poll();
  }

  const char* kind_;
  engine::ManualClock clock;
  engine::LoopbackTransport serverTransport;
  engine::LoopbackTransport clientTransport;
  engine::World server;
  engine::World client;
  std::size_t bytesReceived = 0;
  bool clientStepped = true;
};

// The processor time this thread has used, in milliseconds: unlike the wall
// clock it does not count the time a loaded machine gives to others.
double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Times the server's frames alone; the client reads what they sent between them.
void RunServerFrames(benchmark::State& state, BenchWorlds& worlds, int entities) {
  using Clock = std::chrono::steady_clock;
  Clock::duration slowest{};
  double slowestProcessor = 0;
  worlds.bytesReceived = 0;
  for (auto _ : state) {
    worlds.clock.Advance(kFrame);
    const Clock::time_point begin = Clock::now();
    const double processorBegin = ThreadMilliseconds();
    worlds.ServerFrame();
    slowestProcessor = std::max(slowestProcessor, ThreadMilliseconds() - processorBegin);
    slowest = std::max(slowest, Clock::now() - begin);
    state.PauseTiming();
    worlds.ClientReads();
    state.ResumeTiming();
  }
  state.counters["entity"] =
      benchmark::Counter(entities, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["slowest_ms"] = std::chrono::duration<double, std::milli>(slowest).count();
  state.counters["slowest_cpu_ms"] = slowestProcessor;
  state.counters["bytes_per_frame"] =
      static_cast<double>(worlds.bytesReceived) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void ScalingRuns(benchmark::internal::Benchmark* run) {
  for (int count : {1'000, 2'000, 4'000, 8'000, 16'000}) run->Arg(count);
}

// Idle: health and mana full, two permanent buffs, no target, no cast.
void IdleEntitiesWithTwoBuffs(benchmark::State& state, bool overOneSecond) {
  BenchResources resources;
  BenchWorlds worlds("Monster");
  const int count = static_cast<int>(state.range(0));
  const auto& might = dynamic_cast<const BuffSkill&>(Definition("Might"));
  const auto& swift = dynamic_cast<const BuffSkill&>(Definition("Swift"));
  worlds.Spawn<Monster>(count, overOneSecond, [&](Monster& monster) {
    monster._stamina = {0, 0};
    monster._healthMax = {100, 0};
    monster.health(100);
    monster.mana(monster.manaMax());
    monster.AddOrRefreshBuff(Buff(0u, might, 1, 0));
    monster.AddOrRefreshBuff(Buff(0u, swift, 1, 0));
  });
  worlds.Frames(60);  // every one has had its first ticks
  RunServerFrames(state, worlds, count);
}
void BM_ServerFrameIdleEntitiesWithTwoBuffs(benchmark::State& state) { IdleEntitiesWithTwoBuffs(state, true); }
BENCHMARK(BM_ServerFrameIdleEntitiesWithTwoBuffs)->Arg(10'000)->Apply(ScalingRuns)->Unit(benchmark::kMillisecond);
void BM_ServerFrameIdleEntitiesStartedTogether(benchmark::State& state) { IdleEntitiesWithTwoBuffs(state, false); }
BENCHMARK(BM_ServerFrameIdleEntitiesStartedTogether)->Arg(10'000)->Unit(benchmark::kMillisecond);

// In pairs, each casting at the other.
void CastingEntities(benchmark::State& state, bool clientStepped) {
  BenchResources resources;
  BenchWorlds worlds("BenchCaster");
  const int count = static_cast<int>(state.range(0));
  BenchCaster* partner = nullptr;
  worlds.Spawn<BenchCaster>(count, true, [&](BenchCaster& caster) {
    caster._stamina = {0, 0};
    caster._healthMax = {1'000'000'000, 0};
    caster.health(1'000'000'000);
    caster.mana(caster.manaMax());
    Skill strike(&Definition("Strike"), 0);
    strike.level = 1;
    caster.skills.Add(strike);
    if (!partner) {
      partner = &caster;
      return;
    }
    caster.target(partner);
    partner->target(&caster);
    partner = nullptr;
  });
  worlds.Frames(30);
  if (!clientStepped) worlds.ServerAlone();
  RunServerFrames(state, worlds, count);
}
void BM_ServerFrameCastingEntities(benchmark::State& state) { CastingEntities(state, true); }
BENCHMARK(BM_ServerFrameCastingEntities)->Apply(ScalingRuns)->Unit(benchmark::kMillisecond);
void BM_ServerFrameCastingEntitiesServerAlone(benchmark::State& state) { CastingEntities(state, false); }
BENCHMARK(BM_ServerFrameCastingEntitiesServerAlone)->Apply(ScalingRuns)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kv
