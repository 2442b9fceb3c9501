/*
 * Starts the real program with a real or missing display and checks its exit code, its log and the
 * picture it saves. The tests go through Run(), which fills in the options and environment they
 * share, blocks until the process ends and leaves its output in log.txt for log() to read. So
 * log() is of use only after Run(), and a second Run() in one test would share the same folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/app/ProgramRun.h"
#include "tests/app/Screenshot.h"
#include "tests/app/Xvfb.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

using test::FreePort;

class WindowRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("kv-window-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  // The folder goes even after a failure, which is why the checks stream log() into their
  // messages.
  void TearDown() override { fs::remove_all(folder_); }

  int Run(std::vector<std::string> arguments, std::map<std::string, std::string> changes) {
    // The values left empty here are filled in by their distance from the end, so the order of
    // this list and the offsets below must change together. With 7 arguments given the size
    // becomes 15, and the port's value sits at 15 - 5 = 10, right after "--port" at 9.
    for (std::string extra : {"--rate", "60", "--port", "", "--preferences", "", "--data", ""}) arguments.push_back(extra);
    arguments[arguments.size() - 5] = std::to_string(FreePort());
    arguments[arguments.size() - 3] = (folder_ / "preferences.json").string();
    arguments[arguments.size() - 1] = (folder_ / "data").string();
    // The graphics libraries SDL opens and closes again leave blocks that cannot be told
    // apart from ours; the drawing code's own leaks are checked in its tests in-process.
    changes["ASAN_OPTIONS"] = "detect_leaks=0:abort_on_error=1";
    // Assigned after the caller's values were taken in, so these two win over whatever a test
    // passes for them.
    changes["SDL_AUDIODRIVER"] = "dummy";
    return test::ProgramRun(arguments, changes, folder_ / "log.txt").Wait();
  }
  std::string log() const { return test::ReadFile(folder_ / "log.txt"); }

  fs::path folder_;
};

TEST_F(WindowRunTest, TheClientDrawsItsWindowUnderXvfbAndWritesTheLastFrame) {
  // Must live until Run() has returned, since its destructor stops the display the client draws
  // on.
  test::Xvfb x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start (scripts/install-deps installs it)";
  fs::path shot = folder_ / "shot.png";
  int code = Run({"--client", "--frames", "20", "--window", "640x360", "--screenshot", shot.string()},
                 {{"DISPLAY", x.display()}, {"SDL_VIDEODRIVER", "x11"}, {"WAYLAND_DISPLAY", ""}});
  ASSERT_EQ(code, 0) << log();
  EXPECT_NE(log().find("on the x11 video driver"), std::string::npos) << "display " << x.display() << "\n" << log();
  EXPECT_TRUE(test::IsPicture(shot, 640, 360)) << log();
}

TEST_F(WindowRunTest, WithoutADisplayTheClientDrawsOffscreenAndSaysSo) {
  fs::path shot = folder_ / "shot.png";
  int code = Run({"--client", "--frames", "10", "--window", "480x320", "--screenshot", shot.string()},
                 {{"DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"WAYLAND_DISPLAY", ""}});
  ASSERT_EQ(code, 0) << log();
  EXPECT_NE(log().find("no display; drawing offscreen with the software renderer"), std::string::npos) << log();
  EXPECT_TRUE(test::IsPicture(shot, 480, 320)) << log();
}

TEST_F(WindowRunTest, TheServerRunStartsNothingOfSdl) {
  // The driver name is a made-up one, so a server that did try to open a window could not do so
  // unnoticed with a working driver.
  int code = Run({"--server", "--frames", "3"}, {{"DISPLAY", ""}, {"SDL_VIDEODRIVER", "no-such-driver"}});
  ASSERT_EQ(code, 0) << log();
  EXPECT_EQ(log().find("window:"), std::string::npos) << log();
  EXPECT_EQ(log().find("sound:"), std::string::npos) << log();
}

}  // namespace
}  // namespace kv
