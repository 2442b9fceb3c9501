/*
 * Hands out one clock for the whole process, built on first use.
 */
#include "platform/engine/Clock.h"

namespace engine {

SteadyClock& SteadyClock::Shared() {
  static SteadyClock clock;
  return clock;
}

}  // namespace engine
