/*
 * Runs NetworkManager with an authenticator on both ends, from StartServer, StartClient or
 * StartHost to a spawned player. The client sends its password, the server accepts or rejects the
 * connection, and only an accepted one reaches OnServerConnect and gets a player. Manager counts
 * these callbacks, so the tests can tell how far a connection came.
 */
#include "net/NetworkManager.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/NetTestWorlds.h"
#include "engine/runtime/Log.h"
#include "net/NetworkAuthenticator.h"
#include "net/NetworkMessages.h"
#include "net/NetworkStartPosition.h"

namespace engine::nettest {
namespace {

struct PasswordMessage {
  static constexpr std::string_view messageName = "PasswordMessage";
  std::string password;
  NETWORK_FIELDS(password)
};

// Lets in a client that sends the password, and closes any other.
class PasswordAuthenticator final : public NetworkAuthenticator {
 public:
  // What the client sends. The server compares with its own literal, so a test makes a login fail
  // by changing this on the client alone.
  std::string password = "sesame";

  void OnStartServer() override {
    // Registered with false at the end, because this message comes from connections that are not
    // authenticated yet.
    world().Get<NetworkServer>().RegisterHandler<PasswordMessage>(
        [this](NetworkConnection& from, const PasswordMessage& message) {
          if (message.password == "sesame") ServerAccept(from);
          else ServerReject(from);
        },
        false);
  }
  void OnServerAuthenticate(NetworkConnection&) override {}  // waits for the message
  void OnClientAuthenticate() override {
    NetworkClient& client = world().Get<NetworkClient>();
    client.Send(PasswordMessage{password});
    // Accepts without waiting for the server's answer, so a client with a wrong password learns of
    // it only when its connection closes.
    ClientAccept(*client.connection());
  }
};

class Manager final : public NetworkManager {
 public:
  int serverConnects = 0;
  int clientConnects = 0;
  int clientDisconnects = 0;

 protected:
  void OnServerConnect(NetworkConnection& connection) override {
    ++serverConnects;
    // The overrides pass each call on to the base class, so counting leaves the manager's own
    // handling in place.
    NetworkManager::OnServerConnect(connection);
  }
  void OnClientConnect(NetworkConnection& connection) override {
    ++clientConnects;
    NetworkManager::OnClientConnect(connection);
  }
  void OnClientDisconnect(NetworkConnection& connection) override {
    ++clientDisconnects;
    NetworkManager::OnClientDisconnect(connection);
  }
};

class NetworkManagerTest : public testing::Test {
 protected:
  Manager& AddManager(World& world, Transport& transport) {
    SceneObject& object = world.CreateObject("NetworkManager");
    object.AddComponent<PasswordAuthenticator>();
    Manager& manager = object.AddComponent<Manager>();
    manager.transport(&transport);
    manager.networkPort = kPort;
    manager.playerPrefab = &net.unitTemplate();
    return manager;
  }

  NetTestWorlds net{1};
};

TEST_F(NetworkManagerTest, AnAuthenticatedClientGetsItsPlayerAtAStartPosition) {
  SceneObject& spot = net.serverWorld.CreateObject("Spawn");
  spot.transform().position({4, 2, 0});
  spot.AddComponent<NetworkStartPosition>();
  Manager& server = AddManager(net.serverWorld, net.serverTransport);
  Manager& client = AddManager(net.clientWorld(0), net.clientTransport(0));
  ASSERT_TRUE(server.StartServer());
  ASSERT_TRUE(client.StartClient());
  net.Step(4);
  EXPECT_EQ(server.serverConnects, 1);
  EXPECT_EQ(client.clientConnects, 1);
  EXPECT_EQ(server.numPlayers(), 1);
  NetworkIdentity* player = net.client(0).localPlayer();
  ASSERT_NE(player, nullptr);
  // Read from the client's copy, so the start position was not only chosen on the server but also
  // carried over.
  EXPECT_EQ(player->transform().position(), (Vector3{4, 2, 0}));
  EXPECT_EQ(NetworkManager::singleton(net.serverWorld), &server);
}

TEST_F(NetworkManagerTest, AWrongPasswordClosesTheConnectionBeforeAnythingElse) {
  Manager& server = AddManager(net.serverWorld, net.serverTransport);
  Manager& client = AddManager(net.clientWorld(0), net.clientTransport(0));
  client.GetComponent<PasswordAuthenticator>()->password = "guess";
  server.StartServer();
  client.StartClient();
  net.Step(4);
  // Zero although the transport did connect: the callback waits for the authenticator's verdict,
  // so a refused client never counts.
  EXPECT_EQ(server.serverConnects, 0);
  EXPECT_EQ(server.numPlayers(), 0);
  EXPECT_EQ(client.clientDisconnects, 1);
  EXPECT_FALSE(net.client(0).active());
  EXPECT_TRUE(net.server().connections().empty());
}

TEST_F(NetworkManagerTest, AHostPlaysOnItsOwnServer) {
  Manager& host = AddManager(net.serverWorld, net.serverTransport);
  ASSERT_TRUE(host.StartHost());
  net.Step(4);
  // Taken from the client that lives in the server's world, hence isServer holds for the player it
  // finds.
  NetworkIdentity* player = net.serverWorld.Get<NetworkClient>().localPlayer();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->isServer());
  EXPECT_EQ(host.numPlayers(), 1);
  host.StopHost();
  EXPECT_FALSE(host.isNetworkActive());
  // One more frame shows that the world can still be stepped after the host has stopped.
  net.Step();
}

TEST_F(NetworkManagerTest, ASecondManagerInAWorldGoes) {
  AddManager(net.serverWorld, net.serverTransport);
  LogCapture log;
  Manager& second = AddManager(net.serverWorld, net.serverTransport);
  // No frame has run since AddManager, so the second manager is marked as it is added, and the
  // object can still be read here.
  EXPECT_TRUE(second.isDestroying());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "a second NetworkManager"));
}

}  // namespace
}  // namespace engine::nettest
