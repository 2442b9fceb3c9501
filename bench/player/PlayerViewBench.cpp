// A client frame with 200 dressed players on screen, drawn by SDL's software
// renderer: the game's part (the client world's step: overlays, paper dolls,
// health bars, animations) and the drawing apart. With KV_SCREENSHOT set to a
// file, a frame a moment after two hits is written there as a PNG, to look at
// and to compare between builds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "bench/render/BenchWorld.h"
#include "core/entity/DamageType.h"
#include "core/items/ScriptableItem.h"
#include "core/support/Extensions.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/runtime/Clock.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "navigation/NavigationSystem.h"
#include "net/LoopbackTransport.h"
#include "net/NetworkClient.h"
#include "net/NetworkServer.h"
#include "player/Player.h"
#include "render/camera/Camera.h"
#include "social/Guild.h"

namespace kv {
namespace {

constexpr int kColumns = 20;
constexpr float kColumnStep = 2.5f, kRowStep = 2.8f, kTopRow = 12;
const char* const kClasses[] = {"Warrior", "Rogue", "Mage"};
const char* const kBodies[] = {"Body Fair", "Body Tanned", "Body Dark"};
const char* const kHair[] = {"Hair Short", "Hair Long", "Hair Braided"};
const char* const kHats[] = {"Iron Helmet", "Leather Cap", "Mage Hood"};

const engine::Template& ClassTemplate(int i) {
  return *engine::Resources::Load<engine::Template>(std::string("Templates/Players/") + kClasses[i % 3]);
}

Item ItemNamed(const std::string& name) { return Item(ScriptableItem::Get(Extensions::GetStableHashCode(name))); }

// Flat ground under the players' grid with a margin, baked as the ground scene's
// is, so that their walkers stand on a mesh as they do in the game's worlds.
void BakeGround(engine::World& world, int count) {
  const int rows = (count + kColumns - 1) / kColumns;
  const float width = kColumns * kColumnStep + 6, height = static_cast<float>(rows) * kRowStep + 6;
  engine::NavMeshSource ground;
  ground.agentRadius = 0.3f;
  ground.cellSize = 0.1f;
  ground.AddWalkable(engine::NavMeshSource::Box({0, kTopRow + 3 - height / 2}, {width, height}));
  if (!world.Get<engine::NavigationSystem>().Build(ground)) std::abort();
}

class ViewWorlds {
 public:
  explicit ViewWorlds(int count) {
    RegisterGameTypes();
    engine::World& client = view.world();
    for (int i = 0; i < 3; ++i) client.Get<engine::NetworkClient>().RegisterPrefab(ClassTemplate(i));
    engine::SceneObject& eye = client.CreateObject("Main Camera");
    camera = &eye.transform();
    eye.tag("MainCamera");
    eye.transform().position({0, 0, -10});
    eye.AddComponent<engine::Camera>().orthographicSize = 15;
    BakeGround(client, count);
    BakeGround(server, count);
    server.Get<engine::NetworkServer>().Listen(serverTransport, "127.0.0.1", 7777);
    client.Get<engine::NetworkClient>().Connect(clientTransport, "127.0.0.1", 7777);
    Frames(2);
    client.Get<engine::NetworkClient>().Ready();
    Frames(2);
    for (int i = 0; i < count; ++i) Spawn(i);
    Frames(3);
  }
  void Spawn(int i) {
    const float x = -(kColumns - 1) * kColumnStep / 2 + static_cast<float>(i % kColumns) * kColumnStep;
    const float y = kTopRow - static_cast<float>(i / kColumns) * kRowStep;
    engine::SceneObject& object = server.Instantiate(ClassTemplate(i), {x, y, 0});
    object.name(std::string(kClasses[i % 3]).substr(0, 3) + std::to_string(i));
    Player& player = *object.GetComponent<Player>();
    player.level = 1 + i % 60;
    if (i % 4 == 0) player.guild = Guild{"Oak", "", {}, 0, 1};
    for (const EquipmentInfo& info : player.equipmentInfo) {
      ItemSlot slot;
      if (info.defaultItem.item) slot = ItemSlot(Item(*info.defaultItem.item), 1);
      if (info.requiredCategory == "Body") slot = ItemSlot(ItemNamed(kBodies[i % 3]), 1);
      if (info.requiredCategory == "Hair") slot = ItemSlot(ItemNamed(kHair[(i / 3) % 3]), 1);
      if (info.requiredCategory == "Beard" && i % 5 == 0) slot = ItemSlot(ItemNamed("Beard Short"), 1);
      if (info.requiredCategory == "Head" && i % 2 == 0) slot = ItemSlot(ItemNamed(kHats[i % 3]), 1);
      if (info.requiredCategory == "Shield" && i % 3 == 0) slot = ItemSlot(ItemNamed("Wooden Shield"), 1);
      if (info.requiredCategory == "Feet") slot = ItemSlot(ItemNamed("Traveller Boots"), 1);
      player.equipment.Add(slot);
    }
    player._healthMax = {100, 0};
    player.health(20 + (i * 37) % 81);
    server.Get<engine::NetworkServer>().Spawn(object);
    players.push_back(&player);
  }
  // A frame drawn a moment after a hit, as a PNG.
  void Screenshot(const char* file) {
    Entity::rpcOnDamageReceived.Send(*players[21], 42, DamageType::Crit);
    Entity::rpcOnDamageReceived.Send(*players[22], 7, DamageType::Normal);
    Frames(20);
    view.Submit();
    view.Flush();
    view.SaveScreenshot(file);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      serverClock.Advance(1.0 / 60);
      server.Step();
      view.Step();
    }
  }

  // The transports outlive the worlds that use them.
  engine::LoopbackTransport serverTransport;
  engine::LoopbackTransport clientTransport;
  engine::bench::BenchWorld view;
  engine::ManualClock serverClock;
  engine::World server{"server", serverClock};
  std::vector<Player*> players;
  engine::Transform* camera = nullptr;
};

// Standing players (what changes between frames is the effects and the numbers,
// so the window keeps most of its bands), or the camera panning a pixel a frame,
// as it does while the player walks (every band drawn again).
template <bool kPanning>
void ClientFramePlayers(benchmark::State& state) {
  auto timed = std::make_unique<ViewWorlds>(static_cast<int>(state.range(0)));
  ViewWorlds& worlds = *timed;
  for (int i = 0; i < 3; ++i) {  // textures, glyphs and layouts made once
    worlds.Frames(1);
    worlds.view.Submit();
    worlds.view.Flush();
  }
  double logicSeconds = 0;
  double drawSeconds = 0;
  const engine::WorldTextRenderer& texts = worlds.view.frame().texts();
  const std::size_t layoutsBefore = texts.layoutsBuilt(), picturesBefore = texts.picturesComposed();
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    worlds.serverClock.Advance(1.0 / 60);
    worlds.server.Step();
    if (kPanning) {
      // Back and forth over 24 pixels, at 24 pixels a unit on this camera.
      const int step = frame++ % 48;
      worlds.camera->position({static_cast<float>(step < 24 ? step : 48 - step) / 24, 0, -10});
    }
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    worlds.view.Step();
    auto stepped = std::chrono::steady_clock::now();
    worlds.view.Submit();
    worlds.view.Flush();
    auto drawn = std::chrono::steady_clock::now();
    logicSeconds += std::chrono::duration<double>(stepped - start).count();
    drawSeconds += std::chrono::duration<double>(drawn - stepped).count();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["logic_ms"] = logicSeconds * 1000 / frames;
  state.counters["draw_ms"] = drawSeconds * 1000 / frames;
  // Labels laid out and composed again per frame: what changed on screen.
  state.counters["layouts"] = static_cast<double>(texts.layoutsBuilt() - layoutsBefore) / frames;
  state.counters["composed"] = static_cast<double>(texts.picturesComposed() - picturesBefore) / frames;
  state.counters["blended_px"] = static_cast<double>(worlds.view.frame().context().scaled().pixelsDrawn());
  // From worlds of their own, so that the picture does not depend on how many
  // frames were timed; made once the timed ones are gone, whose server holds the port.
  timed.reset();
  if (kPanning) return;
  if (const char* file = std::getenv("KV_SCREENSHOT")) ViewWorlds(static_cast<int>(state.range(0))).Screenshot(file);
}
void BM_ClientFramePlayers(benchmark::State& state) { ClientFramePlayers<false>(state); }
void BM_ClientFramePlayersPanning(benchmark::State& state) { ClientFramePlayers<true>(state); }
BENCHMARK(BM_ClientFramePlayers)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientFramePlayersPanning)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kv
