#pragma once

#include <cstdint>
#include <string>

namespace kv {

// What a player's overlays were last made from: its own synchronised state by
// its version, the viewer's by the epoch of its frame view (OverlayViewer).
struct OverlayInputs {
  bool made = false;
  bool levelUp = false;
  std::uint64_t version = 0;
  std::uint64_t viewerEpoch = 0;
  std::string name;
};

}  // namespace kv
