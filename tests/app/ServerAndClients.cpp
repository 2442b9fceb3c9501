/*
 * Builds the command lines, environment and log paths with which end-to-end tests start the real
 * program as a server and as clients. The server and its clients share one temporary folder and
 * the two ports the fixture picked, so a client finds the list and the certificate of the server
 * started by the same test. Server() therefore comes first, and a test waits for its web host
 * before calling Client().
 */
#include "tests/app/ServerAndClients.h"

#include <unistd.h>

#include <iostream>

namespace kv::test {

namespace fs = std::filesystem;

void ServerAndClients::SetUp() {
  folder = fs::temp_directory_path() /
           ("kv-e2e-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // A failed run keeps its folder, and a later process may get the same id, so leftovers go before
  // the test starts.
  fs::remove_all(folder);
  fs::create_directories(folder);
}

void ServerAndClients::TearDown() {
  // A failed run's logs and screenshots are what tells why: they stay.
  if (HasFailure()) {
    std::cout << "kept the run's files in " << folder << "\n";
    return;
  }
  fs::remove_all(folder);
}

std::unique_ptr<ProgramRun> ServerAndClients::Server(const std::vector<std::string>& more) {
  std::vector<std::string> arguments{"--server", "--port", std::to_string(port_), "--web-port", std::to_string(webPort_),
                                     "--data", (folder / "server").string(), "--preferences",
                                     (folder / "server.json").string(), "--rate", "60"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return std::make_unique<ProgramRun>(arguments, Environment(""), folder / "server.log");
}

std::unique_ptr<ProgramRun> ServerAndClients::Client(const std::string& name, const std::vector<std::string>& more,
                                                     const std::string& account, const std::string& display) {
  // The list comes from the server's web port and the trusted certificate from the server's data
  // folder. The name keeps one client's data, preferences and log apart from another's.
  std::vector<std::string> arguments{
      "--client", "--port", std::to_string(port_), "--server-list",
      "https://127.0.0.1:" + std::to_string(webPort_) + "/kesdrin/serverKesdrin.json", "--trust",
      (folder / "server" / "local-ca.pem").string(), "--data", (folder / name).string(), "--preferences",
      (folder / (name + ".json")).string(), "--account", account, "--password", "correct horse", "--rate", "60",
      "--window", "640x360"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return std::make_unique<ProgramRun>(arguments, Environment(display), folder / (name + ".log"));
}

// An empty display also leaves SDL_VIDEODRIVER empty, while one such as ":120" selects x11.
std::map<std::string, std::string> ServerAndClients::Environment(const std::string& display) {
  // SDL's graphics libraries leave blocks the leak check cannot tell from ours;
  // the screens' own code is checked in-process by their tests.
  return {{"DISPLAY", display}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", display.empty() ? "" : "x11"},
          {"SDL_AUDIODRIVER", "dummy"}, {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}};
}

}  // namespace kv::test
