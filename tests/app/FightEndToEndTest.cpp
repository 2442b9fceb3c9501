#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/app/ServerAndClients.h"
#include "tests/app/Screenshot.h"
#include "tests/app/Xvfb.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// Two players under one X server: Bren walks into the arena and stands; Aria,
// played by a script, walks after him, clicks him and attacks with the skill bar's
// first key. Clicks are screen pixels of a 640 x 360 window, 32 to a unit, with
// the camera on the clicking player; both start in the town square at (0, 0).
class FightEndToEndTest : public test::ServerAndClients {
 protected:
  fs::path Script(const std::string& name, const std::string& steps) {
    const fs::path file = folder / (name + ".script");
    std::ofstream(file) << steps;
    return file;
  }
  std::unique_ptr<test::ProgramRun> Player(const std::string& name, const std::string& steps) {
    const fs::path shot = folder / (name + ".png");
    return Client(name,
                  {"--login", "--create", name, "--play", name, "--script", Script(name, steps).string(), "--screenshot",
                   shot.string()},
                  name, x.display());
  }

  test::Xvfb x;
};

TEST_F(FightEndToEndTest, APlayerWalksIntoTheArenaAndHitsTheOtherWhoseClientShowsTheDamage) {
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start (scripts/install-deps installs it)";
  auto server = Server();
  ASSERT_TRUE(server->WaitForLog("web host: serving")) << server->log();

  // Bren: 8 units east to the arena's gate, 9 more to (17, 0) inside. Each click
  // waits until he stands still with the camera on him: the first for the camera
  // to come from the lobby, the next for the walk before, however slow the frames.
  auto bren = Player("Bren", "0.5 wait still\n0.5 click 576 180\n1 wait still\n1 click 608 180\n1.5 wait still\n");
  ASSERT_TRUE(bren->WaitForLog(std::regex("script: .* s: wait still \\(the player at \\(1[0-9]\\."), seconds(120)))
      << bren->log();
  // Aria, once Bren stands there: to (15, 0) in the arena, a click on Bren two
  // units east, then the first skill, again after each cast and cooldown, until
  // one hit is not a miss.
  std::string aria = "0.5 wait still\n0.5 click 544 180\n1 wait still\n1 click 576 180\n1.5 wait still\n1.5 click 384 180\n";
  auto at = [](int tenths) { return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10); };
  for (int down = 20; down < 20 + 12 * 12; down += 12)
    aria += at(down) + " key Alpha1 down\n" + at(down + 1) + " key Alpha1 up\n";
  auto ariaRun = Player("Aria", aria);
  ASSERT_TRUE(ariaRun->WaitForLog("script: Aria stands in the world", seconds(90))) << ariaRun->log();

  EXPECT_TRUE(server->WaitForLog(std::regex("hit: Aria hit Bren with Normal Attack \\(Warrior\\) for [1-9]"), seconds(60)))
      << server->log() << "\n--- Aria ---\n" << ariaRun->log() << "\n--- Bren ---\n" << bren->log();
  // Stopped at once, each writes the frame it shows, the damage number still rising.
  bren->AskToStop();
  ariaRun->AskToStop();
  EXPECT_EQ(bren->Stop(), 0) << bren->log();
  EXPECT_EQ(ariaRun->Stop(), 0) << ariaRun->log();
  // Each shows both players, Bren (east of Aria) with the number over him.
  EXPECT_TRUE(test::IsPicture(folder / "Bren.png", 640, 360)) << bren->log();
  EXPECT_TRUE(test::IsPicture(folder / "Aria.png", 640, 360)) << ariaRun->log();
  EXPECT_TRUE(test::ShowsHit(folder / "Bren.png", 2, 1)) << bren->log();
  EXPECT_TRUE(test::ShowsHit(folder / "Aria.png", 2, 1)) << ariaRun->log();
  EXPECT_EQ(server->Stop(), 0) << server->log();
}

}  // namespace
}  // namespace kv
