#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace kv::test {

// A run of the program as a child process, with the environment changed as given
// (an empty value removes the variable) and its output in the log file. The run
// is killed if it is still going when this is destroyed.
class ProgramRun {
 public:
  ProgramRun(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& changes,
             std::filesystem::path log);
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  bool started() const { return pid_ > 0; }
  // Its exit code once it ends; -2 when it had to be killed at the deadline, -3
  // when a signal ended it, -1 when it never started.
  int Wait(std::chrono::seconds deadline = std::chrono::minutes(3));
  // Asks it to stop (SIGTERM) and waits.
  int Stop();
  // Asks it to stop and goes on: several runs stop at once.
  void AskToStop();
  // Whether the log holds the text by the deadline (false at once once it ended without it).
  bool WaitForLog(const std::string& text, std::chrono::seconds deadline = std::chrono::seconds(60));
  // The same for a line that matches.
  bool WaitForLog(const std::regex& line, std::chrono::seconds deadline = std::chrono::seconds(60));
  std::string log() const;

 private:
  bool WaitFor(const std::function<bool(const std::string&)>& found, std::chrono::seconds deadline);

  pid_t pid_ = 0;
  int status_ = -1;
  std::filesystem::path log_;
};

// A port of 127.0.0.1 that nobody listens on now.
int FreePort();
std::string ReadFile(const std::filesystem::path& file);

}  // namespace kv::test
