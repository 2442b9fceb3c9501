/*
 * Hands argument lists straight to CommandLine::Parse and compares the fields of what comes back,
 * with no process started. A list holds the options alone, without a program name in front. A
 * refused list gives a result that tests false and leaves the reason in the caller's string, so
 * the accepting tests assert the result before they read its fields, and the refusing test walks a
 * table and asks for a reason as well.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace kv {
namespace {

TEST(CommandLineTest, ModesAndOptions) {
  std::string problem;
  // An empty list is valid. This result also supplies the defaults checked further down, next to
  // runs that set the same options.
  auto plain = CommandLine::Parse({}, problem);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->mode, RunMode::Server) << "a run without a mode is the headless server";

  auto host = CommandLine::Parse({"--host", "--rate", "60", "--frames", "10", "--resources", "/data"}, problem);
  ASSERT_TRUE(host);
  EXPECT_EQ(host->mode, RunMode::Host);
  EXPECT_DOUBLE_EQ(host->frameRate, 60);
  EXPECT_EQ(host->frames, 10);
  EXPECT_EQ(host->resources, "/data");

  auto client = CommandLine::Parse({"--client", "--address", "10.0.0.2", "--port", "7000", "--trust", "ca.pem"}, problem);
  ASSERT_TRUE(client);
  EXPECT_EQ(client->address, "10.0.0.2");
  EXPECT_EQ(client->port, 7000);
  EXPECT_EQ(client->trust, "ca.pem");
  EXPECT_EQ(plain->address, "127.0.0.1") << "the server binds to this machine alone unless told otherwise";

  // A repeated --patch adds to the list and keeps the order given, A before B. Port 0 is accepted
  // for the web host, while --port 0 is in the table of refusals below.
  auto patched = CommandLine::Parse({"--web-port", "0", "--update-status", "1", "--patch", "Items/A.json", "--patch",
                                     "Items/B.json", "--release-notes", "New items"},
                                    problem);
  ASSERT_TRUE(patched);
  EXPECT_EQ(patched->webPort, 0) << "the system chooses the web host's port";
  EXPECT_EQ(patched->updateStatus, 1);
  EXPECT_EQ(patched->patchFiles, (std::vector<std::string>{"Items/A.json", "Items/B.json"}));
  EXPECT_EQ(patched->releaseNotes, "New items");
  EXPECT_EQ(plain->updateStatus, 0);
}

TEST(CommandLineTest, WindowOptions) {
  std::string problem;
  // One value carries both sizes, split at the x: 640x360 gives width 640 and height 360.
  auto client = CommandLine::Parse({"--client", "--window", "640x360", "--fullscreen", "--screenshot", "a.png"}, problem);
  ASSERT_TRUE(client) << problem;
  EXPECT_EQ(client->windowWidth, 640);
  EXPECT_EQ(client->windowHeight, 360);
  EXPECT_TRUE(client->fullscreen);
  EXPECT_EQ(client->screenshot, "a.png");
  auto plain = CommandLine::Parse({"--host"}, problem);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->windowWidth, 1280);
  EXPECT_EQ(plain->windowHeight, 720);
  EXPECT_FALSE(plain->fullscreen);
}

TEST(CommandLineTest, TheClientsLoginOptions) {
  std::string problem;
  // The password's space stays in it because the arguments arrive already split. --login takes no
  // value, so the --create after it is read as an option of its own.
  auto scripted = CommandLine::Parse({"--client", "--server-list", "https://10.0.0.2:7780/kesdrin/serverKesdrin.json",
                                      "--account", "aria", "--password", "correct horse", "--login", "--create", "Aria",
                                      "--class", "2", "--play", "Aria"},
                                     problem);
  ASSERT_TRUE(scripted) << problem;
  EXPECT_EQ(scripted->serverList, "https://10.0.0.2:7780/kesdrin/serverKesdrin.json");
  EXPECT_EQ(scripted->account, "aria");
  EXPECT_EQ(scripted->password, "correct horse");
  EXPECT_TRUE(scripted->autoLogin);
  EXPECT_EQ(scripted->createCharacter, "Aria");
  EXPECT_EQ(scripted->createClass, 2);
  EXPECT_EQ(scripted->playCharacter, "Aria");
  auto plain = CommandLine::Parse({"--client"}, problem);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->serverList, "https://127.0.0.1:7780/kesdrin/serverKesdrin.json") << "the local server's web host";
  EXPECT_FALSE(plain->autoLogin);
}

TEST(CommandLineTest, RefusesWhatItDoesNotUnderstand) {
  // Each inner list is one whole command line. Some values are malformed (12x has letters after
  // its number), some out of range (70000 is above 65535, the highest port), some missing. Others
  // are well formed but come with the wrong mode: --screenshot a.png without --client means a
  // server run, which has no window.
  const std::vector<std::vector<std::string>> refused = {
      {"--bogus"}, {"--server", "--client"}, {"--rate"}, {"--rate", "0"}, {"--rate", "fast"},
      {"--rate", "nan"}, {"--frames", "-3"}, {"--frames", "12x"}, {"--port", "0"}, {"--port", "70000"},
      {"--address", ""}, {"--client", "--window", "640"}, {"--client", "--window", "0x480"},
      {"--client", "--window", "640x-1"}, {"--client", "--window", "64x99999"}, {"--client", "--screenshot", ""},
      {"--screenshot", "a.png"}, {"--server", "--fullscreen"},
      {"--update-status", "3"}, {"--update-status", "-1"}, {"--web-port", "70000"},
      {"--patch"}, {"--client", "--server-list", "http://127.0.0.1/serverKesdrin.json"}, {"--account", "aria"},
      {"--host", "--login"}, {"--client", "--class", "-1"},
  };
  for (const auto& arguments : refused) {
    // A new string for each case, so a reason left by the case before cannot satisfy the check
    // that one was given.
    std::string problem;
    EXPECT_FALSE(CommandLine::Parse(arguments, problem)) << arguments.front();
    EXPECT_FALSE(problem.empty());
  }
}

}  // namespace
}  // namespace kv
