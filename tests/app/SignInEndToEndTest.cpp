#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/ClientRun.h"
#include "tests/app/ProgramRun.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::ProgramRun;

// A server run with its web host, and client runs of the real program that sign
// in to it over TLS, scripted by their options and drawing offscreen.
class SignInEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("kv-signin-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  std::unique_ptr<ProgramRun> Server(std::vector<std::string> update = {}) {
    std::vector<std::string> arguments{"--server", "--port", std::to_string(port), "--web-port", std::to_string(webPort),
                                       "--data", (folder / "server").string(), "--preferences",
                                       (folder / "server.json").string(), "--rate", "60"};
    arguments.insert(arguments.end(), update.begin(), update.end());
    return std::make_unique<ProgramRun>(arguments, Environment(), folder / "server.log");
  }
  std::unique_ptr<ProgramRun> Client(const std::string& name, std::vector<std::string> script) {
    std::vector<std::string> arguments{
        "--client", "--port", std::to_string(port), "--server-list",
        "https://127.0.0.1:" + std::to_string(webPort) + "/kesdrin/serverKesdrin.json", "--trust",
        (folder / "server" / "local-ca.pem").string(), "--data", (folder / name).string(), "--preferences",
        (folder / (name + ".json")).string(), "--account", "aria", "--password", "correct horse", "--rate", "60",
        "--window", "640x360"};
    arguments.insert(arguments.end(), script.begin(), script.end());
    return std::make_unique<ProgramRun>(arguments, Environment(), folder / (name + ".log"));
  }
  static std::map<std::string, std::string> Environment() {
    // SDL's graphics libraries leave blocks the leak check cannot tell from ours;
    // the screens' own code is checked in-process by their tests.
    return {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", "dummy"},
            {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}};
  }

  fs::path folder;
  int port = test::FreePort();
  int webPort = test::FreePort();
};

TEST_F(SignInEndToEndTest, AClientSignsInCreatesACharacterAndEntersTheWorldWhereASecondIsRefused) {
  auto server = Server();
  ASSERT_TRUE(server->WaitForLog("web host: serving")) << server->log();

  auto first = Client("first", {"--login", "--create", "Aria", "--play", "Aria", "--frames", "3600"});
  ASSERT_TRUE(first->WaitForLog("script: Aria stands in the world", std::chrono::seconds(90)))
      << first->log() << "\n--- server ---\n" << server->log();
  const std::string firstLog = first->log();
  EXPECT_NE(firstLog.find("login message was sent"), std::string::npos);
  EXPECT_NE(firstLog.find("characters available:0"), std::string::npos) << "a new account has no character";
  EXPECT_NE(firstLog.find("characters available:1"), std::string::npos) << "then the one it made";
  EXPECT_NE(server->log().find("aria registered"), std::string::npos);
  EXPECT_NE(server->log().find("made the Warrior Aria"), std::string::npos);

  // The same account, while Aria plays, is refused.
  auto second = Client("second", {"--login", "--frames", "240"});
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
  EXPECT_EQ(ClientRun::UpdateUrl("https://10.0.0.2:7780/kesdrin/serverKesdrin.json"),
            "https://10.0.0.2:7780/patcher/update.json")
      << "the patcher asks the web host of the server list";
}

}  // namespace
}  // namespace kv
