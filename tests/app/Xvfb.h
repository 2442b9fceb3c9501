#pragma once

#include <sys/types.h>

#include <string>

namespace kv::test {

// An X server of its own on a free display number: one whose lock file is not
// there and whose socket nobody answers on, in the file system nor in the
// abstract namespace (which other machines' sandboxes may share). Stopped when
// this goes; display() is empty when none could be started.
class Xvfb {
 public:
  Xvfb();
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  const std::string& display() const { return display_; }

 private:
  void Stop();

  pid_t pid_ = 0;
  std::string display_;
};

}  // namespace kv::test
