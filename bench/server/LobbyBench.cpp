// The stand-in server's lobby: the database's time per character save, and 200
// clients over TLS on the loopback address logging in, creating and selecting a
// character at once against one server, with the server frame's worst time
// while they arrive (goal: none over 20 ms) and the logins per second.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "connection/CharacterCreateMsg.h"
#include "connection/CharacterSelectMsg.h"
#include "connection/CharactersAvailableMsg.h"
#include "connection/LoginMsg.h"
#include "connection/LoginSuccessMsg.h"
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
  bool loggedIn = false;
  bool created = false;
  bool selected = false;
};

void BM_TwoHundredClientsLogInCreateAndSelect(benchmark::State& state) {
  constexpr int kClients = 200;
  kv::RegisterGameTypes();
  engine::Resources::SetRoot(KV_RESOURCES_DIR);
  const fs::path folder = TempFolder();
  for (auto _ : state) {
    engine::TlsSettings serverSettings;
    serverSettings.port = 0;
    serverSettings.dataFolder = folder;
    serverSettings.maxConnectionsPerAddress = kClients + 10;
    engine::TlsTransport serverTransport(serverSettings);
    double worstFrame = 0;
    double worstLoginFrame = 0;  // while the logins come
    double loginSeconds = 0;
    int logins = 0;
    int selected = 0;
    {
      engine::World server("server");
      server.LoadScene(*engine::Resources::Load<engine::Scene>("Scenes/World"));
      auto* manager = server.FindObjectOfType<kv::NetworkManagerMMO>();
      server.Get<engine::NetworkServer>().Listen(serverTransport, "127.0.0.1", 0);
      auto& lobby = manager->sceneObject().AddComponent<kv::LobbyServer>();
      lobby.Open(std::make_unique<kv::AccountDatabase>(folder / ("korvanth" + std::to_string(state.iterations()) + ".db")),
                 std::make_unique<kv::UnverifiableTokens>());
      const auto* auth = manager->sceneObject().GetComponent<kv::NetworkAuthenticatorMMO>();
      engine::TlsSettings clientSettings;
      clientSettings.trustedCertificatesFile = engine::Certificates::AuthorityFile(folder);
      std::vector<Client> clients(kClients);
      for (int i = 0; i < kClients; ++i) {
        Client& client = clients[static_cast<std::size_t>(i)];
        client.name = "Hero" + std::to_string(i);
        client.transport = std::make_unique<engine::TlsTransport>(clientSettings);
        client.world = std::make_unique<engine::World>(client.name);
        auto& network = client.world->Get<engine::NetworkClient>();
        for (const char* path : {"Templates/Players/Warrior", "Templates/Players/Rogue", "Templates/Players/Mage"})
          network.RegisterPrefab(*engine::Resources::Load<engine::Template>(path));
        const std::string account = "account" + std::to_string(i);
        const kv::LoginMsg login{"", account, kv::Utils::PBKDF2Hash("secret", auth->passwordSalt + account),
                                 std::string(engine::Application::version())};
        network.hooks.connected = [&network, login](engine::NetworkConnection&) { network.Send(login); };
        network.RegisterHandler<kv::LoginSuccessMsg>([&client](const kv::LoginSuccessMsg&) { client.loggedIn = true; },
                                                     false);
        network.RegisterHandler<kv::CharactersAvailableMsg>(
            [&network, &client, i](const kv::CharactersAvailableMsg& list) {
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
      const std::uint16_t port = serverTransport.ServerPort();
      const auto start = Clock::now();
      for (Client& client : clients)
        client.world->Get<engine::NetworkClient>().Connect(*client.transport, "127.0.0.1", port);
      while (Clock::now() - start < std::chrono::seconds(120)) {
        const auto frameStart = Clock::now();
        server.Step();
        const double frame = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
        worstFrame = std::max(worstFrame, frame);
        if (loginSeconds == 0) worstLoginFrame = std::max(worstLoginFrame, frame);
        for (Client& client : clients) client.world->Step();
        logins = static_cast<int>(std::count_if(clients.begin(), clients.end(), [](const Client& c) { return c.loggedIn; }));
        if (logins == kClients && loginSeconds == 0)
          loginSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        selected = static_cast<int>(std::count_if(clients.begin(), clients.end(), [](const Client& c) {
          return c.world->Get<engine::NetworkClient>().localPlayer() != nullptr;
        }));
        if (selected == kClients) break;
      }
      for (Client& client : clients) client.world->Get<engine::NetworkClient>().Disconnect();
    }
    state.counters["logins"] = logins;
    state.counters["in_world"] = selected;
    state.counters["logins_per_s"] = loginSeconds > 0 ? kClients / loginSeconds : 0;
    state.counters["worst_frame_ms"] = worstFrame;
    state.counters["worst_login_frame_ms"] = worstLoginFrame;
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_TwoHundredClientsLogInCreateAndSelect)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
