/*
 * Keeps the process's one real-time clock, started at its first use.
 */
#include "engine/runtime/Clock.h"

namespace engine {

SteadyClock& SteadyClock::Shared() {
  static SteadyClock clock;
  return clock;
}

}  // namespace engine
