// The stand-in server's lobby: the database's time per character save, and 200
// clients over TLS on the loopback address logging in, creating and selecting a
// character at once against one server, with the server frame's worst time
// while they arrive (goal: none over 20 ms) and the logins per second. The
// clients run in a process of their own and both sides run their frame loops
// at 30 frames a second, so the server's frame is its own and no longer.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/GameTypes.h"
#include "connection/CharacterCreateMsg.h"
#include "connection/CharacterSelectMsg.h"
#include "connection/CharactersAvailableMsg.h"
#include "connection/LoginMsg.h"
#include "connection/NetworkAuthenticatorMMO.h"
#include "connection/NetworkManagerMMO.h"
#include "core/items/ItemSlot.h"
#include "core/skills/Buff.h"
#include "core/skills/Skill.h"
#include "core/support/Utils.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/assets/Template.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/scene/World.h"
#include "net/NetworkClient.h"
#include "net/NetworkServer.h"
#include "net/NetworkWriter.h"
#include "net/tls/Certificates.h"
#include "net/tls/TlsTransport.h"
#include "server/accounts/AccountDatabase.h"
#include "server/lobby/LobbyServer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
// Server and clients run their frame loops at the rate of a run of the program.
constexpr auto kFrame = std::chrono::microseconds(1'000'000 / 30);

fs::path TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "kv-bench-XXXXXX").string();
  return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

// A character as one that has played a while: 30 inventory slots, 10 equipped,
// 9 skills and 3 buffs, in their wire form.
kv::CharacterRecord PlayedCharacter(std::int64_t id, const std::string& name) {
  kv::CharacterRecord record;
  record.id = id;
  record.account = "account" + name;
  record.name = name;
  record.className = "Warrior";
  auto encode = [](const auto& items) {
    engine::NetworkWriter writer;
    writer.Write(items);
    return std::vector<std::uint8_t>(writer.bytes().begin(), writer.bytes().end());
  };
  std::vector<kv::ItemSlot> inventory(30);
  for (int i = 0; i < 30; i += 2) inventory[static_cast<std::size_t>(i)].amount = i + 1;
  record.lists["inventory"] = encode(inventory);
  record.lists["equipment"] = encode(std::vector<kv::ItemSlot>(10));
  record.lists["skills"] = encode(std::vector<kv::Skill>(9));
  record.lists["buffs"] = encode(std::vector<kv::Buff>(3));
  return record;
}

void BM_CharacterSave(benchmark::State& state) {
  kv::RegisterGameTypes();
  const auto batch = static_cast<std::size_t>(state.range(0));
  const fs::path folder = TempFolder();
  {
    kv::AccountDatabase database(folder / "korvanth.db");
    std::vector<kv::CharacterRecord> records;
    for (std::size_t i = 0; i < batch; ++i) {
      kv::CharacterRecord record = PlayedCharacter(0, "Hero" + std::to_string(i));
      database.AddAccount(record.account, kv::StoredPassword::Make("x", 1));
      database.AddCharacter(record);
      records.push_back(record);
    }
    std::int64_t gold = 0;
    for (auto _ : state) {
      for (kv::CharacterRecord& record : records) record.gold = ++gold;
      database.SaveCharacters(records);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * batch));
    state.counters["us_per_character"] = benchmark::Counter(
        static_cast<double>(state.iterations() * batch), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_CharacterSave)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);

struct Client {
  std::unique_ptr<engine::TlsTransport> transport;
  std::unique_ptr<engine::World> world;
  std::string name;
  bool created = false;
  bool selected = false;
};

// The clients' side, in a process of its own so that their 200 worlds do not
// stretch the server's frames: reads the server's port from `portPipe`, logs
// every client in, creates and selects a character, and writes to `donePipe`
// how many reached the world (within 120 s).
[[noreturn]] void RunClients(int clients, const fs::path& folder, const std::string& salt, int portPipe,
                             int donePipe) {
  std::uint16_t port = 0;
  if (read(portPipe, &port, sizeof port) != sizeof port) _exit(1);
  engine::TlsSettings settings;
  settings.trustedCertificatesFile = engine::Certificates::AuthorityFile(folder);
  std::vector<Client> all(static_cast<std::size_t>(clients));
  for (int i = 0; i < clients; ++i) {
    Client& client = all[static_cast<std::size_t>(i)];
    client.name = "Hero" + std::to_string(i);
    client.transport = std::make_unique<engine::TlsTransport>(settings);
    client.world = std::make_unique<engine::World>(client.name);
    auto& network = client.world->Get<engine::NetworkClient>();
    for (const char* path : {"Templates/Players/Warrior", "Templates/Players/Rogue", "Templates/Players/Mage"})
      network.RegisterPrefab(*engine::Resources::Load<engine::Template>(path));
    const std::string account = "account" + std::to_string(i);
    const kv::LoginMsg login{"", account, kv::Utils::PBKDF2Hash("secret", salt + account),
                             std::string(engine::Application::version())};
    network.hooks.connected = [&network, login](engine::NetworkConnection&) { network.Send(login); };
    network.RegisterHandler<kv::CharactersAvailableMsg>([&network, &client, i](const kv::CharactersAvailableMsg& list) {
      if (list.characters.empty() && !client.created) {
        client.created = true;
        network.Send(kv::CharacterCreateMsg{client.name, i % 3, 0, 0, 0});
      } else if (!list.characters.empty() && !client.selected) {
        client.selected = true;
        network.Ready();
        network.Send(kv::CharacterSelectMsg{0});
      }
    });
  }
  for (Client& client : all) client.world->Get<engine::NetworkClient>().Connect(*client.transport, "127.0.0.1", port);
  const auto start = Clock::now();
  int inWorld = 0;
  auto nextFrame = start;
  const auto frame = [&] {
    for (Client& client : all) client.world->Step();
    nextFrame = std::max(nextFrame + kFrame, Clock::now());
    std::this_thread::sleep_until(nextFrame);
  };
  while (inWorld < clients && Clock::now() - start < std::chrono::seconds(120)) {
    frame();
    inWorld = static_cast<int>(std::count_if(all.begin(), all.end(), [](const Client& c) {
      return c.world->Get<engine::NetworkClient>().localPlayer() != nullptr;
    }));
  }
  // Two seconds more in the world: the server's frame with everyone in it.
  for (const auto end = Clock::now() + std::chrono::seconds(2); Clock::now() < end;) frame();
  const bool written = write(donePipe, &inWorld, sizeof inWorld) == sizeof inWorld;
  _exit(written ? 0 : 1);
}

// The thread's own CPU time, which other programs on a loaded machine do not stretch.
double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

bool ChildDone(int donePipe) {
  pollfd ready{donePipe, POLLIN, 0};
  return ::poll(&ready, 1, 0) > 0;
}

// The server runs its frame loop as a server run does (30 frames a second,
// sleeping out the rest of a frame), and its frame is what Step takes.
void BM_TwoHundredClientsLogInCreateAndSelect(benchmark::State& state) {
  constexpr int kClients = 200;
  kv::RegisterGameTypes();
  engine::Resources::SetRoot(KV_RESOURCES_DIR);
  const fs::path folder = TempFolder();
  for (auto _ : state) {
    int portPipe[2];
    int donePipe[2];
    if (pipe(portPipe) != 0 || pipe(donePipe) != 0) {
      state.SkipWithError("no pipes");
      break;
    }
    std::optional<engine::TlsTransport> serverTransport;  // outlives the world
    std::vector<double> frames;  // while they arrive
    double worstLoginFrame = 0;  // until every client is logged in
    double loginSeconds = 0;
    double worldSeconds = 0;  // until every client is in the world
    double worstFullFrame = 0;  // once every client is in the world
    double worstCpuFrame = 0;   // the server thread's CPU time, while they arrive
    int inWorld = 0;
    pid_t child = -1;
    {
      engine::World server("server");
      server.LoadScene(*engine::Resources::Load<engine::Scene>("Scenes/World"));
      auto* manager = server.FindObjectOfType<kv::NetworkManagerMMO>();
      const std::string salt = manager->sceneObject().GetComponent<kv::NetworkAuthenticatorMMO>()->passwordSalt;
      // Before the server listens: the child takes none of its sockets or threads.
      child = fork();
      if (child == 0) RunClients(kClients, folder, salt, portPipe[0], donePipe[1]);
      engine::TlsSettings serverSettings;
      serverSettings.port = 0;
      serverSettings.dataFolder = folder;
      serverSettings.maxConnectionsPerAddress = kClients + 10;
      serverTransport.emplace(serverSettings);
      auto& network = server.Get<engine::NetworkServer>();
      network.Listen(*serverTransport, "127.0.0.1", 0);
      auto& lobby = manager->sceneObject().AddComponent<kv::LobbyServer>();
      lobby.Open(std::make_unique<kv::AccountDatabase>(folder / ("korvanth" + std::to_string(state.iterations()) + ".db")),
                 std::make_unique<kv::UnverifiableTokens>());
      const std::uint16_t port = serverTransport->ServerPort();
      const auto start = Clock::now();
      if (write(portPipe[1], &port, sizeof port) != sizeof port) state.SkipWithError("no port to the clients");
      auto nextFrame = start;
      while (!ChildDone(donePipe[0]) && Clock::now() - start < std::chrono::seconds(130)) {
        // Judged before the step, so that the last entry counts as one.
        const auto& connections = network.connections();
        const bool everyoneIn = std::count_if(connections.begin(), connections.end(), [](const auto& entry) {
                                  return entry.second->identity() != nullptr;
                                }) == kClients;
        const auto frameStart = Clock::now();
        const double cpuStart = ThreadMilliseconds();
        server.Step();
        const double frame = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
        const double cpu = ThreadMilliseconds() - cpuStart;
        if (everyoneIn && worldSeconds == 0) worldSeconds = std::chrono::duration<double>(frameStart - start).count();
        if (everyoneIn) {
          worstFullFrame = std::max(worstFullFrame, frame);
        } else {
          frames.push_back(frame);
          worstCpuFrame = std::max(worstCpuFrame, cpu);
        }
        if (loginSeconds == 0) {
          worstLoginFrame = std::max(worstLoginFrame, frame);
          const auto loggedIn = std::count_if(connections.begin(), connections.end(),
                                              [](const auto& entry) { return entry.second->isAuthenticated(); });
          if (loggedIn == kClients) loginSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
        nextFrame = std::max(nextFrame + kFrame, Clock::now());
        std::this_thread::sleep_until(nextFrame);
      }
      if (read(donePipe[0], &inWorld, sizeof inWorld) != sizeof inWorld) inWorld = 0;
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    for (int end : {portPipe[0], portPipe[1], donePipe[0], donePipe[1]}) close(end);
    std::sort(frames.begin(), frames.end());
    state.counters["in_world"] = inWorld;
    state.counters["logins_per_s"] = loginSeconds > 0 ? kClients / loginSeconds : 0;
    state.counters["all_in_world_s"] = worldSeconds;
    state.counters["worst_frame_ms"] = frames.empty() ? 0 : frames.back();
    state.counters["worst_login_frame_ms"] = worstLoginFrame;
    state.counters["worst_full_frame_ms"] = worstFullFrame;
    state.counters["worst_cpu_frame_ms"] = worstCpuFrame;
    state.counters["p99_frame_ms"] = frames.empty() ? 0 : frames[frames.size() * 99 / 100];
    state.counters["frames_over_20ms"] =
        static_cast<double>(frames.end() - std::upper_bound(frames.begin(), frames.end(), 20.0));
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_TwoHundredClientsLogInCreateAndSelect)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
