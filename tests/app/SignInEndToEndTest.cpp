/*
 * Runs the real program as separate server and client processes and judges them by their logs,
 * exit codes and files. A test starts the server, waits until its web host serves, then starts
 * clients whose options script the sign-in. Waiting for a log line replaces fixed sleeps, and the
 * logs are streamed into failures to show how far a run came. The last test needs no processes and
 * checks two static helpers directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/ClientRun.h"
#include "tests/app/ServerAndClients.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Signing in, the lobby and the patcher, through the real program's runs.
class SignInEndToEndTest : public test::ServerAndClients {};

TEST_F(SignInEndToEndTest, AClientSignsInCreatesACharacterAndEntersTheWorldWhereASecondIsRefused) {
  auto server = Server();
  ASSERT_TRUE(server->WaitForLog("web host: serving")) << server->log();

  // The high frame count keeps Aria in the world while the second client tries the same account;
  // Stop() ends the run further down.
  auto first = Client("first", {"--login", "--create", "Aria", "--play", "Aria", "--frames", "3600"});
  ASSERT_TRUE(first->WaitForLog("script: Aria stands in the world", std::chrono::seconds(90)))
      << first->log() << "\n--- server ---\n" << server->log();
  // One copy of the log serves the checks below, so they all look at the same moment of a client
  // that is still running.
  const std::string firstLog = first->log();
  EXPECT_NE(firstLog.find("login message was sent"), std::string::npos);
  EXPECT_NE(firstLog.find("characters available:0"), std::string::npos) << "a new account has no character";
  EXPECT_NE(firstLog.find("characters available:1"), std::string::npos) << "then the one it made";
  EXPECT_NE(server->log().find("aria registered"), std::string::npos);
  EXPECT_NE(server->log().find("made the Warrior Aria"), std::string::npos);

  // The same account, while Aria plays, is refused.
  auto second = Client("second", {"--login", "--frames", "240"});
  // This client ends by itself after its 240 frames, so Wait() is enough. Being refused is not a
  // failure of the program: the exit code is still 0.
  EXPECT_EQ(second->Wait(), 0) << second->log();
  EXPECT_NE(second->log().find("OnClientError: Account already logged in"), std::string::npos) << second->log();
  EXPECT_EQ(second->log().find("characters available"), std::string::npos) << "it never reached the lobby";

  EXPECT_EQ(first->Stop(), 0) << first->log();
  EXPECT_EQ(server->Stop(), 0) << server->log();
}

TEST_F(SignInEndToEndTest, AnOfferedPatchIsDownloadedCheckedAndLaidOverTheResourcesBeforeTheLogin) {
  auto server = Server({"--update-status", "1", "--patch", "Items/Quest/Wolf Pelt.json", "--release-notes", "Pelts"});
  ASSERT_TRUE(server->WaitForLog("web host: serving")) << server->log();
  auto client = Client("patched", {"--accept-update", "--login", "--frames", "3600"});
  ASSERT_TRUE(client->WaitForLog("characters available", std::chrono::seconds(90))) << client->log();
  EXPECT_NE(client->log().find("(1 files) applied"), std::string::npos) << client->log();
  // The search is recursive because the test fixes only the file's name, not the folders it lies
  // in below the overlay.
  bool found = false;
  for (const auto& entry : fs::recursive_directory_iterator(folder / "patched" / "overlay"))
    found = found || entry.path().filename() == "Wolf Pelt.json";
  EXPECT_TRUE(found) << "the patch's file is in the client's resource layer";
  EXPECT_EQ(client->Stop(), 0) << client->log();
  EXPECT_EQ(server->Stop(), 0) << server->log();
}

TEST(ClientRunTest, TheDefaultAccountIsTheLoginNameInTheLettersAnAccountHolds) {
  const std::string account = ClientRun::DefaultAccount();
  EXPECT_FALSE(account.empty());
  EXPECT_LE(account.size(), 16u);
  EXPECT_EQ(account.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"),
            std::string::npos);
  // Scheme, host and port stay and the whole path is replaced, so "/kesdrin/" does not carry over
  // into the patcher's address.
  EXPECT_EQ(ClientRun::UpdateUrl("https://10.0.0.2:7780/kesdrin/serverKesdrin.json"),
            "https://10.0.0.2:7780/patcher/update.json")
      << "the patcher asks the web host of the server list";
}

}  // namespace
}  // namespace kv
