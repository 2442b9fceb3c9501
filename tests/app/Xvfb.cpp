/*
 * Starts an Xvfb process on a display number that looks unused and waits until its socket answers.
 * The constructor walks through candidate numbers, and Accepts() serves both to rule out taken
 * ones and to tell when the new server is ready. pid_ is nonzero just while there is a child to
 * stop and reap, which lets Stop() be called at any point.
 */
#include "tests/app/Xvfb.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

extern char** environ;

namespace kv::test {
namespace {

bool Accepts(const std::string& number, bool abstract) {
  std::string path = "/tmp/.X11-unix/X" + number;
  int s = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::size_t offset = abstract ? 1 : 0;  // an abstract name starts with a zero byte
  std::memcpy(address.sun_path + offset, path.data(), path.size());
  // The length of an abstract name decides which bytes belong to it, so no closing zero is counted
  // there. For "142" the path has 19 characters: 19 + 1 for the closing zero in the file system, 1
  // + 19 for the leading zero in the abstract form.
  auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
  bool accepted = connect(s, reinterpret_cast<sockaddr*>(&address), length) == 0;
  close(s);
  return accepted;
}

}  // namespace

Xvfb::Xvfb() {
  // Starting from the process id spreads test processes running side by side over different
  // numbers: id 1234 gives 100 + 34 = 134 and tries up to 183.
  for (int number = 100 + getpid() % 400, tries = 0; tries < 50 && display_.empty(); ++number, ++tries) {
    std::string name = std::to_string(number);
    if (std::filesystem::exists("/tmp/.X" + name + "-lock") || Accepts(name, false) || Accepts(name, true)) continue;
    std::vector<std::string> argv{"Xvfb", ":" + name, "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
    std::vector<char*> argp;
    // These pointers reach into the strings of argv, which must stay unchanged until the spawn.
    for (auto& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argp.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    // If the program cannot be started at all, another number would not help, so display_ stays
    // empty.
    if (!pid_) return;
    // Up to 200 waits of 50 ms give the server about ten seconds to answer.
    for (int i = 0; i < 200; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {  // it could not take the number
        // The child is already reaped, so its id must be forgotten or Stop() would signal a
        // process that no longer is ours.
        pid_ = 0;
        break;
      }
      if (Accepts(name, false)) {
        display_ = ":" + name;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Ends a server that never answered; after the break above it does nothing.
    Stop();
  }
}

Xvfb::~Xvfb() { Stop(); }

void Xvfb::Stop() {
  if (!pid_) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = 0;
}

}  // namespace kv::test
