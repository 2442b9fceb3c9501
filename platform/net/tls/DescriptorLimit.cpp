/*
 * Lifts the soft limit of open files as far as the hard limit allows and returns the figure in
 * force, so that a caller can size its connections by it.
 */
#include "net/tls/DescriptorLimit.h"

#include <sys/resource.h>

#include <cerrno>
#include <system_error>

#include "engine/runtime/Log.h"

namespace engine {

std::size_t DescriptorLimit::Raise() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  // No process may open more than the kernel's own ceiling, whatever the hard limit says.
  constexpr rlim_t kCeiling = 1 << 20;
  // With a soft limit of 1024 and a hard one of 524288, wanted is 524288; an unlimited hard one
  // gives 1048576.
  rlim_t wanted = limit.rlim_max == RLIM_INFINITY ? kCeiling : limit.rlim_max;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
    rlimit raised{wanted, limit.rlim_max};
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) {
      Log::Info("raised the limit of open files from {} to {}", limit.rlim_cur, wanted);
      limit.rlim_cur = wanted;
    } else {
      Log::Warning("cannot raise the limit of open files from {} to {}: {}", limit.rlim_cur, wanted,
                   std::error_code(errno, std::generic_category()).message());
    }
  }
  return limit.rlim_cur == RLIM_INFINITY ? kCeiling : static_cast<std::size_t>(limit.rlim_cur);
}

}  // namespace engine
