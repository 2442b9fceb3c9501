/*
 * Builds a small resource folder with one bad data file, calls RunGame on it within the test
 * process, and checks the exit code and the captured error log.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/CommandLine.h"
#include "app/GameLoop.h"
#include "engine/assets/Resources.h"
#include "engine/runtime/Log.h"
#include "tests/support/TempFolder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// The run's start-up check: a data file that cannot be loaded stops the run
// before it connects or listens, and the log names the file and the field.
TEST(GameLoopTest, ARunStopsAtStartOnADataFileThatCannotBeLoaded) {
  // The first text breaks off after a key, so it is not JSON at all; the second parses, but its
  // field holds a word that cannot be loaded.
  const struct {
    const char* json;
    const char* logged;
  } cases[] = {
      {R"({"type": "TargetBuffSkill", "maxLevel": )", "Venom.json: not valid JSON"},
      {R"({"type": "TargetBuffSkill", "castSkillPerSecond": "Nothing"})", "Venom.json: field castSkillPerSecond"},
  };
  const engine::test::TempFolder folder;
  const fs::path root = folder.path() / "run";
  for (const auto& c : cases) {
    // Both cases use the same paths, so the tree is emptied before each.
    fs::remove_all(root);
    fs::create_directories(root / "Skills");
    // A second skill file stands beside the bad one, and the log has to single out Venom.json.
    std::ofstream(root / "Skills" / "Slash.json") << R"({"type": "TargetDamageSkill"})";
    std::ofstream(root / "Skills" / "Venom.json") << c.json;
    CommandLine line;
    line.resources = root.string();
    line.frames = 0;
    line.dataFolder = (root / "data").string();
    line.preferences = (root / "preferences.json").string();
    const volatile std::sig_atomic_t noSignal = 0;
    // One capture per case: the counts of exactly 1 would not hold if the first case's lines were
    // still in it.
    engine::LogCapture log;
    EXPECT_EQ(RunGame(line, noSignal), 1) << c.logged;
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot load the resources: "), 1u) << c.logged;
    EXPECT_EQ(log.Count(engine::LogLevel::Error, c.logged), 1u) << c.logged;
  }
  // The root is static and outlives this test, so it is reset before the folder goes.
  engine::Resources::SetRoot({});
  fs::remove_all(root);
}

}  // namespace
}  // namespace kv
