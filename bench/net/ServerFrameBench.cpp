// One server frame that serialises the changes of spawned objects (three of
// their six variables changed each) and sends them to one observer: 1,000 of
// them, and up to 16,000 to show how the cost grows with their number.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/Clock.h"
#include "engine/scene/World.h"
#include "net/LoopbackTransport.h"
#include "net/NetworkIdentity.h"
#include "net/NetworkServer.h"
#include "net/SyncVar.h"

namespace {

using namespace engine;

// Six synced variables, of which the benchmark rewrites health, position and lastCombatTime each
// frame. The other three keep their initial values.
class Walker : public NetworkBehaviour {
  SyncVarLevel<Walker, NetworkBehaviour> syncVarLevel{this};

 public:
  SyncVar<std::string> state{this, "IDLE"};
  SyncVar<std::int32_t> health{this, 100};
  SyncVar<std::int32_t> mana{this, 100};
  SyncVar<double> lastCombatTime{this};
  SyncVar<Vector2> position{this};
  SyncVar<std::int64_t> gold{this};
};

void BM_ServerFrameOfChangedObjects(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  ManualClock clock;
  LoopbackTransport serverTransport;
  LoopbackTransport observer;
  World world("server", clock);
  NetworkServer& server = world.Get<NetworkServer>();
  server.Listen(serverTransport, "127.0.0.1", 9900);
  observer.ClientConnect("127.0.0.1", 9900);
  // This step has to come before the next statement, which dereferences the first connection
  // without checking that there is one.
  clock.Advance(0.1);
  world.Step();
  server.SetClientReady(*server.connections().begin()->second);

  std::vector<Walker*> walkers;
  for (int i = 0; i < objects; ++i) {
    SceneObject& object = world.CreateObject("Walker");
    object.AddComponent<NetworkIdentity>();
    walkers.push_back(&object.AddComponent<Walker>());
    server.Spawn(object);
  }
  // Sends the spawns and drains them from the observer before timing starts, so that the timed
  // frames deal with changes only.
  clock.Advance(0.1);
  world.Step();
  observer.Poll();

  std::int32_t tick = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Counting up first makes each frame's values differ from the last: frame 1 writes health 1
    // over 100, frame 2 writes 2 over 1.
    ++tick;
    for (Walker* walker : walkers) {
      walker->health = tick;
      walker->position = Vector2{static_cast<float>(tick), 1.0f};
      walker->lastCombatTime = tick * 0.1;
    }
    clock.Advance(0.1);
    state.ResumeTiming();
    world.Step();
    state.PauseTiming();
    // Set only after the setup's Poll, so the spawn traffic is not in the sum. Receiving is kept
    // out of the timing.
    observer.clientEvents.data = [&bytes](std::span<const std::uint8_t> packet, int) { bytes += packet.size(); };
    observer.Poll();
    state.ResumeTiming();
  }
  state.counters["objects"] = objects;
  // The sum covers all iterations, so dividing by their number gives the average of one frame.
  state.counters["bytes_per_frame"] =
      benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ServerFrameOfChangedObjects)->Arg(1'000)->Arg(2'000)->Arg(4'000)->Arg(8'000)->Arg(16'000)->Unit(benchmark::kMicrosecond);

}  // namespace
