#include <SDL_image.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/ProgramRun.h"

extern char** environ;

namespace kv {
namespace {

namespace fs = std::filesystem;

using test::FreePort;

// An X server of its own on a free display number: one whose lock file is not
// there and whose socket nobody answers on, in the file system nor in the
// abstract namespace (which other machines' sandboxes may share).
class Xvfb {
 public:
  Xvfb() {
    for (int number = 100 + getpid() % 400, tries = 0; tries < 50 && display_.empty(); ++number, ++tries) {
      std::string name = std::to_string(number);
      if (fs::exists("/tmp/.X" + name + "-lock") || Accepts(name, false) || Accepts(name, true)) continue;
      std::vector<std::string> argv{"Xvfb", ":" + name, "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
      std::vector<char*> argp;
      for (auto& a : argv) argp.push_back(a.data());
      argp.push_back(nullptr);
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
      if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argp.data(), environ) != 0) pid_ = 0;
      posix_spawn_file_actions_destroy(&actions);
      if (!pid_) return;
      for (int i = 0; i < 200; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) break;  // it could not take the number
        if (Accepts(name, false)) {
          display_ = ":" + name;
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      Stop();
    }
  }
  ~Xvfb() { Stop(); }
  const std::string& display() const { return display_; }

 private:
  void Stop() {
    if (!pid_) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
  static bool Accepts(const std::string& number, bool abstract) {
    std::string path = "/tmp/.X11-unix/X" + number;
    int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::size_t offset = abstract ? 1 : 0;  // an abstract name starts with a zero byte
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    bool accepted = connect(s, reinterpret_cast<sockaddr*>(&address), length) == 0;
    close(s);
    return accepted;
  }

  pid_t pid_ = 0;
  std::string display_;
};

class WindowRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("kv-window-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  int Run(std::vector<std::string> arguments, std::map<std::string, std::string> changes) {
    for (std::string extra : {"--rate", "60", "--port", "", "--preferences", "", "--data", ""}) arguments.push_back(extra);
    arguments[arguments.size() - 5] = std::to_string(FreePort());
    arguments[arguments.size() - 3] = (folder_ / "preferences.json").string();
    arguments[arguments.size() - 1] = (folder_ / "data").string();
    // The graphics libraries SDL opens and closes again leave blocks that cannot be told
    // apart from ours; the drawing code's own leaks are checked in its tests in-process.
    changes["ASAN_OPTIONS"] = "detect_leaks=0:abort_on_error=1";
    changes["SDL_AUDIODRIVER"] = "dummy";
    return test::ProgramRun(arguments, changes, folder_ / "log.txt").Wait();
  }
  std::string log() const { return test::ReadFile(folder_ / "log.txt"); }

  // The screenshot is the window's size and shows a picture, not one colour.
  void ExpectPicture(const fs::path& file, int width, int height) {
    SDL_Surface* shot = IMG_Load(file.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError() << "\n" << log();
    EXPECT_EQ(shot->w, width);
    EXPECT_EQ(shot->h, height);
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    std::set<Uint32> colours;
    for (int y = 0; y < pixels->h; y += 7)
      for (int x = 0; x < pixels->w; x += 7)
        colours.insert(static_cast<const Uint32*>(pixels->pixels)[y * pixels->pitch / 4 + x]);
    EXPECT_GT(colours.size(), 20u) << "a blank or nearly blank picture";
    SDL_FreeSurface(pixels);
    SDL_FreeSurface(shot);
  }

  fs::path folder_;
};

TEST_F(WindowRunTest, TheClientDrawsItsWindowUnderXvfbAndWritesTheLastFrame) {
  Xvfb x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start (scripts/install-deps installs it)";
  fs::path shot = folder_ / "shot.png";
  int code = Run({"--client", "--frames", "20", "--window", "640x360", "--screenshot", shot.string()},
                 {{"DISPLAY", x.display()}, {"SDL_VIDEODRIVER", "x11"}, {"WAYLAND_DISPLAY", ""}});
  ASSERT_EQ(code, 0) << log();
  EXPECT_NE(log().find("on the x11 video driver"), std::string::npos) << "display " << x.display() << "\n" << log();
  ExpectPicture(shot, 640, 360);
}

TEST_F(WindowRunTest, WithoutADisplayTheClientDrawsOffscreenAndSaysSo) {
  fs::path shot = folder_ / "shot.png";
  int code = Run({"--client", "--frames", "10", "--window", "480x320", "--screenshot", shot.string()},
                 {{"DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}, {"WAYLAND_DISPLAY", ""}});
  ASSERT_EQ(code, 0) << log();
  EXPECT_NE(log().find("no display; drawing offscreen with the software renderer"), std::string::npos) << log();
  ExpectPicture(shot, 480, 320);
}

TEST_F(WindowRunTest, TheServerRunStartsNothingOfSdl) {
  int code = Run({"--server", "--frames", "3"}, {{"DISPLAY", ""}, {"SDL_VIDEODRIVER", "no-such-driver"}});
  ASSERT_EQ(code, 0) << log();
  EXPECT_EQ(log().find("window:"), std::string::npos) << log();
  EXPECT_EQ(log().find("sound:"), std::string::npos) << log();
}

}  // namespace
}  // namespace kv
