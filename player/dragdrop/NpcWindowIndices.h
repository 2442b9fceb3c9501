#pragma once

#include <cstdint>

namespace engine {
class World;
}

namespace kv {

// What the client's NPC windows have been given by drag and drop: the
// inventory slot the shop window sells and the pet item the revive window
// revives, -1 for none. One per client world; the windows read and clear them.
struct NpcWindowIndices {
  explicit NpcWindowIndices(engine::World&) {}
  std::int32_t sellIndex = -1;
  std::int32_t itemIndex = -1;
};

}  // namespace kv
