#pragma once

#include <cstddef>

namespace engine {

// How many files the process may have open at once.
class DescriptorLimit {
 public:
  // Raises the soft limit to the hard one, with a log line when it changes, and
  // returns the limit as it is then.
  static std::size_t Raise();
};

}  // namespace engine
