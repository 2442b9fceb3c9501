#pragma once

#include <csignal>

#include "app/CommandLine.h"

namespace kv {

// Loads the resources and runs the frame loop at the chosen rate until a stop
// signal, a quit request or the chosen number of frames. Returns the exit code.
int RunGame(const CommandLine& line, const volatile std::sig_atomic_t& stopSignal);

}  // namespace kv
