#include "app/GameLoop.h"

#include <chrono>
#include <cmath>
#include <locale>
#include <optional>
#include <stdexcept>
#include <thread>

#include "app/ClientRun.h"
#include "app/GameTypes.h"
#include "app/InputScript.h"
#include "app/NetworkRun.h"
#include "app/WindowRun.h"
#include "connection/NetworkManagerMMO.h"
#include "core/support/TextFormat.h"
#include "engine/runtime/Application.h"
#include "engine/assets/Asset.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Preferences.h"
#include "engine/assets/Resources.h"
#include "engine/scene/World.h"
#include "player/NavMeshAgent2D.h"
#include "render/camera/Camera.h"

namespace kv {
namespace {

// The locale the environment names (LC_ALL, LC_NUMERIC, LANG), or the classic
// one when this machine does not have it.
std::locale DeviceLocale() {
  try {
    return std::locale("");
  } catch (const std::runtime_error&) {
    engine::Log::Warning("the environment names a locale this machine does not have; tooltips show numbers "
                         "with \".\"");
    return std::locale::classic();
  }
}

// Feeds the steps due and says what they did, and where the player and the
// camera stood then: a click lands where the camera shows.
void PlayScript(InputScript& script, engine::World& world, double seconds) {
  const engine::World::Scope scope(world);  // the main camera is the world's
  const engine::SceneObject* player = NetworkManagerMMO::LocalPlayer(world);
  const engine::Camera* camera = engine::Camera::main();
  const engine::Vector3 at = player ? player->transform().position() : engine::Vector3{};
  const engine::Vector3 view = camera ? camera->transform().position() : engine::Vector3{};
  const auto still = [&] {
    // Within a pixel or so: the camera sits on whole pixels.
    constexpr float kOnThePlayer = 0.05f;
    const NavMeshAgent2D* walker = player ? player->GetComponent<NavMeshAgent2D>() : nullptr;
    return walker && camera && !walker->hasPath() && !walker->pathPending() &&
           walker->velocity() == engine::Vector2::zero() && std::abs(view.x - at.x) <= kOnThePlayer &&
           std::abs(view.y - at.y) <= kOnThePlayer;
  };
  const std::string played = script.Feed(world.input(), seconds, still);
  if (played.empty()) return;
  engine::Log::Info("script: {:.2f} s: {} (the player at ({:.2f}, {:.2f}), the camera at ({:.2f}, {:.2f}))", seconds,
                    played, at.x, at.y, view.x, view.y);
}

}  // namespace

int RunGame(const CommandLine& line, const volatile std::sig_atomic_t& stopSignal) {
  using engine::Log;
  engine::Application::platform(line.mode == RunMode::Server ? engine::RuntimePlatform::LinuxServer
                                                              : engine::RuntimePlatform::LinuxPlayer);
  Log::Info("korvanth {} starting the {} run", engine::Application::version(), RunModeName(line.mode));

  // Only what the player reads follows it; the data, the wire and the log do not.
  TextFormat::UserLocale(DeviceLocale());
  RegisterGameTypes();
  engine::Resources::SetRoot(line.resources.empty() ? KV_RESOURCES_DIR : line.resources);
  try {
    std::size_t count = LoadGameResources();
    Log::Info("loaded {} data assets from {}", count, engine::Resources::root().string());
  } catch (const engine::AssetError& error) {
    Log::Error("cannot load the resources: {}", error.what());
    return 1;
  }

  engine::TlsTransport transport(NetworkRun::Settings(line));  // outlives the world that uses it
  std::optional<WindowRun> window;  // outlives the world too: its UI measures with the window's fonts
  std::optional<ClientRun> client;  // and the services its screens call
  // Outlives the world too: the local player saves its bars as the world goes.
  std::optional<engine::Preferences> preferences;
  engine::World world(RunModeName(line.mode));
  if (!line.preferences.empty()) world.preferences(preferences.emplace(line.preferences));
  Log::Info("stored preferences: {}", world.preferences().path().string());
  // Only the runs with a window start SDL's video and sound.
  if (line.mode != RunMode::Server && !window.emplace(line).Open(world)) return 1;
  std::optional<InputScript> script;
  if (!line.script.empty()) {
    std::string problem;
    script = InputScript::Load(line.script, problem);
    if (!script) {
      Log::Error("the input script {}: {}", line.script, problem);
      return 1;
    }
  }
  if (line.mode != RunMode::Server && !client.emplace(line, transport).Start(world)) return 1;
  NetworkRun network(world, transport, line);
  if (!network.Start()) return 1;
  const auto frameLength = std::chrono::duration<double>(1.0 / line.frameRate);
  auto nextFrame = std::chrono::steady_clock::now();
  long long frames = 0;
  int exitCode = 0;
  Log::Info("running the frame loop at {} frames per second", line.frameRate);
  // The script's clock starts once the local player stands in the world: how long
  // the sign-in takes does not shift its steps.
  std::optional<double> scriptStart;
  for (bool last = line.frames == 0; !last;) {
    if (window && !window->BeginFrame(world)) {
      Log::Info("the window was closed");
      break;
    }
    if (script && !scriptStart && NetworkManagerMMO::LocalPlayer(world)) scriptStart = world.time().time;
    if (scriptStart) PlayScript(*script, world, world.time().time - *scriptStart);
    world.Step();
    ++frames;
    // A stop by signal or by the game still draws this frame, and writes its screenshot.
    last = (line.frames >= 0 && frames >= line.frames) || stopSignal != 0 || engine::Application::quitRequested();
    if (window && !window->EndFrame(world, last)) exitCode = 1;
    if (client) client->Check(world);
    nextFrame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameLength);
    auto now = std::chrono::steady_clock::now();
    if (nextFrame < now) nextFrame = now;  // fell behind: do not try to catch up
    if (!last) std::this_thread::sleep_until(nextFrame);
  }
  if (stopSignal != 0) Log::Info("stopping on signal {}", static_cast<int>(stopSignal));
  Log::Info("stopped after {} frames", frames);
  world.preferences().Save();
  return engine::Application::quitRequested() ? engine::Application::exitCode() : exitCode;
}

}  // namespace kv
