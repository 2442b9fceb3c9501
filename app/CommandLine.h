#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kv {

enum class RunMode { Server, Client, Host };

// What the command line asks of the program.
struct CommandLine {
  RunMode mode = RunMode::Server;
  bool help = false;
  bool version = false;
  std::string resources;       // empty: the built-in resources folder
  double frameRate = 30;       // frames per second of the loop
  long long frames = -1;       // stop after this many frames; -1 runs until a signal
  std::string preferences;     // empty: the default preferences file

  // The command line, or the reason it is not understood.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& arguments, std::string& problem);
  static const char* Usage();
};

const char* RunModeName(RunMode mode);

}  // namespace kv
