/*
 * Runs KV_PROGRAM as a child process and follows it through its log file and waitpid. The
 * constructor builds the environment and arguments and spawns the child; the waiting methods then
 * poll until the child ends, the log holds what is sought or the deadline passes. pid_ ties them
 * together: it is positive while there is a child to reap and zero after a failed spawn or once
 * the child is reaped, so no signal goes to a process id the system may have given away again.
 */
#include "tests/app/ProgramRun.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

// POSIX leaves this declaration to the program.
extern char** environ;

namespace kv::test {
namespace {

// The null-terminated array that posix_spawn takes. Its pointers lead into the given strings, so
// those must stay alive and unchanged until the spawn.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (auto& text : texts) out.push_back(text.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

ProgramRun::ProgramRun(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& changes,
                       std::filesystem::path log)
    : log_(std::move(log)) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    std::string text = *entry;
    // An inherited variable that is to change is dropped here, whatever its new value. The next
    // loop adds back just the non-empty ones, which is how an empty value removes a variable.
    if (!changes.contains(text.substr(0, text.find('=')))) environment.push_back(text);
  }
  for (const auto& [name, value] : changes)
    if (!value.empty()) environment.push_back(name + "=" + value);
  std::vector<std::string> argv{KV_PROGRAM};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  auto argp = Pointers(argv), envp = Pointers(environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The order matters: descriptor 1 becomes the log first, then 2 is made a copy of it. Both then
  // share one file offset and do not overwrite each other.
  posix_spawn_file_actions_addopen(&actions, 1, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // On failure posix_spawn returns an error number and leaves the pid unspecified, hence the
  // reset.
  if (posix_spawn(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data()) != 0) pid_ = 0;
  posix_spawn_file_actions_destroy(&actions);
}

ProgramRun::~ProgramRun() {
  if (pid_ <= 0) return;
  // SIGKILL cannot be caught or ignored, so the blocking waitpid after it returns, and it reaps
  // the child.
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

int ProgramRun::Wait(std::chrono::seconds deadline) {
  if (pid_ <= 0) return status_;
  const auto until = std::chrono::steady_clock::now() + deadline;
  int status = 0;
  // With WNOHANG, 0 means that the child is still running.
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      pid_ = 0;
      return status_ = -2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  pid_ = 0;
  return status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

void ProgramRun::AskToStop() {
  if (pid_ > 0) kill(pid_, SIGTERM);
}

int ProgramRun::Stop() {
  AskToStop();
  return Wait(std::chrono::seconds(60));
}

bool ProgramRun::WaitForLog(const std::string& text, std::chrono::seconds deadline) {
  return WaitFor([&](const std::string& log) { return log.find(text) != std::string::npos; }, deadline);
}

bool ProgramRun::WaitForLog(const std::regex& line, std::chrono::seconds deadline) {
  return WaitFor([&](const std::string& log) { return std::regex_search(log, line); }, deadline);
}

bool ProgramRun::WaitFor(const std::function<bool(const std::string&)>& found, std::chrono::seconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < until) {
    if (found(log())) return true;
    // A result other than 0 means there is no longer a child to wait for. The log is then read
    // once more, as the last lines may have been written after the read above.
    if (pid_ <= 0 || waitpid(pid_, &status_, WNOHANG) != 0) {
      pid_ = 0;
      return found(log());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

std::string ProgramRun::log() const { return ReadFile(log_); }

int FreePort() {
  // The address keeps port 0, so bind lets the system pick a free port and getsockname tells
  // which. Closing the socket frees the port for the program under test.
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  close(s);
  return ntohs(address.sin_port);
}

// A file that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace kv::test
