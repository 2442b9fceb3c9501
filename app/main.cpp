/*
 * Turns the arguments into a run and its exit code: 2 with the usage on stderr for a bad command
 * line, 0 for help or version, otherwise what RunGame returns.
 */
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameLoop.h"
#include "engine/runtime/Application.h"

namespace {

// Zero until a signal arrives; a handler may portably write this type.
volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int signal) { stopSignal = signal; }

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string problem;
  auto line = kv::CommandLine::Parse(arguments, problem);
  if (!line) {
    std::fprintf(stderr, "korvanth: %s\n%s", problem.c_str(), kv::CommandLine::Usage());
    return 2;
  }
  if (line->help) {
    std::fputs(kv::CommandLine::Usage(), stdout);
    return 0;
  }
  if (line->version) {
    // The explicit length prints the version without relying on a terminating zero.
    std::printf("korvanth %.*s\n", static_cast<int>(engine::Application::version().size()), engine::Application::version().data());
    return 0;
  }
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  return kv::RunGame(*line, stopSignal);
}
