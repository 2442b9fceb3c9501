#pragma once

#include <deque>

#include "engine/scene/Object.h"
#include "engine/scene/WorldSystem.h"

namespace engine {
class World;
}  // namespace engine

namespace kv {

class ItemDrop;

// The decay countdown of one world's drops: a second after its start and every
// second after that a drop takes one step of decay. All drops keep that one beat,
// so a single queue in the order they fall due serves them all, walked at the
// start of each frame, where a timed call per drop would cost every drop a trip
// through the scheduler.
class GroundDecay final : public engine::WorldSystem {
 public:
  explicit GroundDecay(engine::World& world) : world_(world) {}

  // The drop's first step comes a second from now.
  void Add(ItemDrop& drop);
  void BeginFrame() override;

 private:
  struct Due {
    double at;
    engine::Ref<ItemDrop> drop;
  };
  // Behind every step due at the same time or earlier.
  void Queue(Due due);

  engine::World& world_;
  std::deque<Due> queue_;  // earliest first
};

}  // namespace kv
