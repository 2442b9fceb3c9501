/*
 * Logs clients in to a lobby server over loopback and checks the answer, whether the account
 * counts as logged in and what the account database holds afterwards. LobbyWorld::Login connects a
 * client, sends a hash in place of the password and steps until the server answers. A refused
 * login loses its connection, so further attempts use another client or a new world. Where a test
 * opens the database itself, the lobby or its whole world goes first. The last test sends its
 * login by hand to stop between the check and its answer.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "connection/CharacterSelectMsg.h"
#include "connection/CharacterCreateMsg.h"
#include "connection/LoginMsg.h"
#include "engine/runtime/Application.h"
#include "core/support/Utils.h"
#include "net/NetworkClient.h"
#include "server/accounts/AccountDatabase.h"
#include "tests/server/LobbyWorld.h"
#include "tests/support/TempFolder.h"

namespace kv::test {
namespace {

class LobbyLoginTest : public ::testing::Test {
 protected:
  // data comes first because the world's constructor loads the resources it writes. Three clients
  // let a test make three attempts without reconnecting one.
  LobbyData data;
  engine::test::TempFolder folder;
  LobbyWorld world{folder.path(), 3};
};

TEST_F(LobbyLoginTest, TheFirstLoginRegistersTheAccountAndAnswersSuccessThenTheList) {
  world.Login(0, "alice");
  EXPECT_TRUE(world.heard[0].errors.empty());
  EXPECT_EQ(world.heard[0].loginSuccesses, 1);
  ASSERT_EQ(world.heard[0].lists.size(), 1u);
  EXPECT_TRUE(world.LastList(0).characters.empty());
  EXPECT_TRUE(world.net.serverConnection(0)->isAuthenticated());
  EXPECT_TRUE(world.authenticator->AccountLoggedIn("alice"));
  EXPECT_FALSE(world.authenticator->AccountLoggedIn("Alice")) << "account names are compared as written";
}

TEST_F(LobbyLoginTest, AnotherPasswordIsRefusedWithADisconnectAndTheRightOneStillLogsIn) {
  world.Login(0, "alice", "secret");
  // The first client has to leave before the wrong password is tried, or the refusal would be for
  // an account already logged in and the password would not matter.
  world.net.client(0).Disconnect();
  world.Step(3);
  EXPECT_FALSE(world.authenticator->AccountLoggedIn("alice")) << "a client that goes leaves the lobby";
  world.Login(1, "alice", "guess");
  ASSERT_EQ(world.heard[1].errors.size(), 1u);
  EXPECT_EQ(world.heard[1].errors[0].text, "Wrong password");
  EXPECT_TRUE(world.heard[1].errors[0].causesDisconnect);
  EXPECT_EQ(world.heard[1].loginSuccesses, 0);
  EXPECT_FALSE(world.net.client(1).isConnected()) << "the server closes the refused connection itself";
  // The failed guess must neither replace the stored hash nor leave alice marked as logged in;
  // either would refuse this login.
  world.Login(2, "alice", "secret");
  EXPECT_TRUE(world.heard[2].errors.empty());
  EXPECT_EQ(world.heard[2].loginSuccesses, 1);
}

TEST_F(LobbyLoginTest, AnAccountLoggedInIsRefusedInTheLobbyAndWhilePlaying) {
  world.Login(0, "alice");
  // The refusal hits the newcomer only. Client 0 must stay in the lobby, since it creates and
  // selects a character next.
  world.Login(1, "alice");
  ASSERT_EQ(world.heard[1].errors.size(), 1u);
  EXPECT_EQ(world.heard[1].errors[0].text, "Account already logged in");
  EXPECT_TRUE(world.heard[1].errors[0].causesDisconnect);
  world.Send(0, CharacterCreateMsg{"Hero", 0, 0, 0, 0});
  world.Send(0, CharacterSelectMsg{0});
  ASSERT_NE(world.ServerPlayer(0), nullptr);
  EXPECT_TRUE(world.manager->lobby.empty()) << "the account left the lobby for the world";
  // The lobby is empty at this point, so the answer has to come from the players in the world. A
  // check of the lobby alone would let the account in twice.
  EXPECT_TRUE(world.authenticator->AccountLoggedIn("alice")) << "its player is online";
  EXPECT_FALSE(world.authenticator->AccountLoggedIn("bob"));
  world.Login(2, "alice");
  ASSERT_EQ(world.heard[2].errors.size(), 1u);
  EXPECT_EQ(world.heard[2].errors[0].text, "Account already logged in");
  EXPECT_NE(world.ServerPlayer(0), nullptr) << "the player in the world stays";
}

// One login that must fail, with the error text the server answers.
struct RefusedLogin {
  const char* what;
  std::string account;
  std::string version;
  std::string token;
  std::string text;
};

TEST(LobbyRefusedLoginTest, RefusedLoginsAreAnsweredWithTheirReasonAndRegisterNothing) {
  LobbyData data;
  const std::vector<RefusedLogin> cases = {
      {"an older version", "bob", "0.0.1", "", "Outdated version"},
      {"an e-mail address", "bob@example.org", "", "", "Invalid account name"},
      {"17 characters", "abcdefghijklmnopq", "", "", "Invalid account name"},
      {"no account", "", "", "", "Invalid account name"},
      {"a token it cannot verify", "bob", "", "eyJhbGciOiJSUzI1NiJ9.e30.c2ln", "Sign-in could not be verified"},
  };
  for (const RefusedLogin& refused : cases) {
    SCOPED_TRACE(refused.what);
    // A new folder for each case: "bob" appears in two of them, and an account registered by one
    // must not be found by the other.
    engine::test::TempFolder caseFolder;
    {
      LobbyWorld fresh(caseFolder.path(), 1);
      fresh.Login(0, refused.account, "secret", refused.version, refused.token);
      ASSERT_EQ(fresh.heard[0].errors.size(), 1u);
      EXPECT_EQ(fresh.heard[0].errors[0].text, refused.text);
      EXPECT_TRUE(fresh.heard[0].errors[0].causesDisconnect);
      EXPECT_EQ(fresh.heard[0].loginSuccesses, 0);
      EXPECT_FALSE(fresh.net.client(0).isConnected());
    }
    // Spells out the file name that LobbyWorld::database() gives, because the world that could be
    // asked is gone.
    AccountDatabase database(caseFolder.path() / "korvanth.db");
    EXPECT_FALSE(database.FindAccount(refused.account));
  }
}

TEST_F(LobbyLoginTest, TheServerKeepsASaltedHashOfTheReceivedHashNeverTheHashItself) {
  world.Login(0, "alice");
  world.Login(1, "carol");
  // The lobby was given the server's AccountDatabase, so it goes before the test opens its own on
  // the same file. Only the lobby is destroyed: the authenticator is still read below, but
  // world.lobby must not be used again.
  world.net.serverWorld.Destroy(*world.lobby);
  world.Step();
  AccountDatabase database(world.database());
  const auto alice = database.FindAccount("alice");
  const auto carol = database.FindAccount("carol");
  ASSERT_TRUE(alice && carol);
  EXPECT_EQ(alice->salt.size(), 16u);
  // The salt a client hashes with ends in the account name, so the two received hashes differ even
  // for the same password. Comparing the stored salts is what shows the server's own part.
  EXPECT_NE(alice->salt, carol->salt) << "a salt of each account's own";
  EXPECT_NE(alice->hash, carol->hash) << "the same password, and still another hash";
  // Matches is given the hash a client would send, computed as Login does, and not the password.
  EXPECT_TRUE(alice->Matches(Utils::PBKDF2Hash("secret", world.authenticator->passwordSalt + "alice")));
  // Reads the raw files, so a copy of the received hash would be found wherever it was written,
  // not only in the account's record.
  std::string bytes;
  for (const char* suffix : {"", "-wal"}) {
    std::ifstream file(world.database().string() + suffix, std::ios::binary);
    bytes.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  EXPECT_EQ(bytes.find(Utils::PBKDF2Hash("secret", world.authenticator->passwordSalt + "alice")), std::string::npos);
}

// A login check finishes on a worker and is answered at a later frame's start.
TEST_F(LobbyLoginTest, ALobbyThatGoesWhileALoginIsCheckedAnswersNothing) {
  world.net.client(0).Connect(world.net.clientTransport(0), "127.0.0.1", engine::nettest::kPort);
  // Waits up to 20 frames for the connection. Login is not used because it would return only after
  // the answer.
  for (int frame = 0; frame < 20 && !world.net.client(0).isConnected(); ++frame) world.Step();
  const std::string salt = world.authenticator->passwordSalt + "alice";
  world.net.client(0).Send(LoginMsg{"", "alice", Utils::PBKDF2Hash("secret", salt),
                                    std::string(engine::Application::version())});
  // One frame brings the login to the server and starts its check. Waiting then lets the worker
  // finish while the result is still unanswered, and the lobby is destroyed at just that point.
  world.Step();
  world.lobby->WaitForLoginChecks();
  engine::Destroy(*world.lobby);
  // Gives a leftover answer five frames to arrive before the counts are read.
  world.Step(5);
  EXPECT_EQ(world.heard[0].loginSuccesses, 0);
  EXPECT_TRUE(world.heard[0].lists.empty());
}

}  // namespace
}  // namespace kv::test
