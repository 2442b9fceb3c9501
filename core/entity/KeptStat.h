#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace kv {

// A stat worked out of a networked component's synchronised state and of
// editor-set tables beside it, kept until either changes: the state by a version
// that goes up with every change of what the stat reads of it
// (NetworkBehaviour::stateVersion, or kindsVersion for what the lists' kinds
// give), the tables by their bits (a table set to other bits that compare equal,
// such as -0, is still seen). Whatever else the stat reads must not change while
// the program runs (data assets).
template <class T, class Tables>
class KeptStat {
  static_assert(std::is_trivially_copyable_v<Tables>);

 public:
  template <class Compute>
  T Get(std::uint64_t version, const Tables& tables, Compute&& compute) {
    if (version != version_ || std::memcmp(&tables, &tables_, sizeof(Tables)) != 0) {
      value_ = compute();
      version_ = version;
      std::memcpy(&tables_, &tables, sizeof(Tables));
    }
    return value_;
  }

 private:
  std::uint64_t version_ = std::numeric_limits<std::uint64_t>::max();
  Tables tables_{};
  T value_{};
};

}  // namespace kv
