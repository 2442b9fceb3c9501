#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/Clock.h"
#include "engine/assets/Template.h"
#include "engine/scene/World.h"
#include "net/Guid.h"
#include "net/LoopbackTransport.h"
#include "net/NetworkBehaviour.h"
#include "net/NetworkClient.h"
#include "net/NetworkIdentity.h"
#include "net/NetworkServer.h"
#include "net/RemoteCall.h"
#include "net/SyncList.h"
#include "net/SyncVar.h"

namespace engine::nettest {

// A networked unit: a list and two variables, a hook, and one call of each kind.
class TestUnit : public NetworkBehaviour {
  SyncVarLevel<TestUnit, NetworkBehaviour> syncVarLevel{this};

 public:
  SyncList<std::int32_t> items{this};
  SyncVar<std::string> label{this, "new"};
  SyncVar<std::int32_t> health{this, 100, &TestUnit::OnHealthChanged};

  void OnHealthChanged(std::int32_t oldValue, std::int32_t newValue) { healthChanges.emplace_back(oldValue, newValue); }
  void CmdDamage(std::int32_t amount) { health = health - amount; }
  void CmdPoke(std::string from) { pokes.push_back(std::move(from)); }
  void RpcFlash(std::string text) { flashes.push_back(std::move(text)); }
  void TargetNotice(std::int32_t code) { notices.push_back(code); }

  static inline const Command<&TestUnit::CmdDamage> cmdDamage;
  static inline const Command<&TestUnit::CmdPoke> cmdPoke{CommandSource::AnyClient};
  static inline const ClientRpc<&TestUnit::RpcFlash> rpcFlash;
  static inline const TargetRpc<&TestUnit::TargetNotice> targetNotice;

  std::vector<std::pair<std::int32_t, std::int32_t>> healthChanges;
  std::vector<std::string> pokes;
  std::vector<std::string> flashes;
  std::vector<std::int32_t> notices;
  int clientStarts = 0;
  int localPlayerStarts = 0;
  int clientStops = 0;

 protected:
  void OnStartClient() override { ++clientStarts; }
  void OnStartLocalPlayer() override { ++localPlayerStarts; }
  void OnStopClient() override { ++clientStops; }
};

// State that only the owning client receives.
class TestSecret : public NetworkBehaviour {
  SyncVarLevel<TestSecret, NetworkBehaviour> syncVarLevel{this};

 public:
  TestSecret() { syncMode = SyncMode::Owner; }
  SyncVar<std::int64_t> gold{this};
};

inline const Guid kUnitAssetId = *Guid::Parse("5f0c6a2e-0b1d-4c7e-9a55-3c2d1e0f4b6a");
inline constexpr std::uint16_t kPort = 7777;

// What the worlds talk over: by default each party has a loopback transport and
// the server listens on kPort.
struct TestTransports {
  std::function<std::unique_ptr<Transport>()> server = [] { return std::make_unique<LoopbackTransport>(); };
  std::function<std::unique_ptr<Transport>(int client)> client = [](int) {
    return std::make_unique<LoopbackTransport>();
  };
  std::uint16_t listenPort = kPort;
  // The port the clients dial once the server listens (a transport may choose it).
  std::function<std::uint16_t(Transport& server)> dialPort = [](Transport&) { return kPort; };
};

// A server world and client worlds in one process, on one manual clock; Step
// advances it a tenth of a second (the default send interval) and steps the
// server, then each client. Over loopback, what the server sends in a step
// arrives in the same step, and what a client sends, in the next; over a real
// transport StepUntil steps until what is awaited has arrived.
class NetTestWorlds {
 public:
  explicit NetTestWorlds(int clientCount = 2, TestTransports transports = {});
  ~NetTestWorlds();

  NetworkServer& server() { return serverWorld.Get<NetworkServer>(); }
  NetworkClient& client(int i) { return clientWorld(i).Get<NetworkClient>(); }
  World& clientWorld(int i) { return *clientWorlds_[static_cast<std::size_t>(i)]; }
  Transport& clientTransport(int i) { return *clientTransports_[static_cast<std::size_t>(i)]; }
  // The server's connection to client i (connection ids follow the connect order).
  NetworkConnection* serverConnection(int i);

  void Step(int frames = 1);
  // Steps until done() holds, pausing briefly between frames so that a real
  // transport's bytes can travel; false when a generous real-time deadline
  // passes first.
  bool StepUntil(const std::function<bool()>& done);
  // Listens, connects the clients one after the other and makes each ready.
  // False when that did not come about.
  bool ConnectAll();
  // A unit spawned on the server with the given owner.
  TestUnit& SpawnUnit(NetworkConnection* owner);
  // A unit spawned as client i's player.
  TestUnit& AddPlayer(int i);
  const Template& unitTemplate() const { return *unitTemplate_; }
  // Client i's copy of a spawned object, or none.
  NetworkIdentity* ClientCopy(int i, std::uint32_t netId);
  template <class T>
  T* ClientComponent(int i, std::uint32_t netId) {
    NetworkIdentity* copy = ClientCopy(i, netId);
    return copy ? copy->GetComponent<T>() : nullptr;
  }

  ManualClock clock;

 private:
  TestTransports transports_;
  std::unique_ptr<Transport> serverTransport_;
  std::vector<std::unique_ptr<Transport>> clientTransports_;

 public:
  Transport& serverTransport;

 private:
  std::unique_ptr<Template> unitTemplate_;

 public:
  World serverWorld;

 private:
  std::vector<std::unique_ptr<World>> clientWorlds_;
};

// Registers the test components with the type registry (for templates).
void RegisterTestTypes();

}  // namespace engine::nettest
