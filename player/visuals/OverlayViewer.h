#pragma once

#include <cstdint>

#include "engine/scene/Object.h"

namespace engine {
class World;
}  // namespace engine

namespace kv {

class Player;
class TeamGameManager;

// What every player's overlays read of the one who looks at them, resolved once
// per frame instead of once per player: whether the world is an active client,
// the network time, and the local player. `epoch` moves whenever the local
// player, its own state (guild, party), its being in a team game's area, or a
// team game or its teams are other than at the frame before, so that a player
// compares one number where it compared all of them.
class OverlayViewer {
 public:
  explicit OverlayViewer(engine::World& world) : world_(world) {}
  OverlayViewer(const OverlayViewer&) = delete;
  OverlayViewer& operator=(const OverlayViewer&) = delete;

  // The view of this frame, read again at the first ask of each frame: a change
  // made later in the frame is seen at the next one.
  const OverlayViewer& ThisFrame();

  bool active() const { return active_; }
  double now() const { return now_; }
  Player* local() const { return local_.get(); }
  std::uint64_t epoch() const { return epoch_; }

 private:
  engine::World& world_;
  std::int64_t frame_ = -1;
  bool active_ = false;
  double now_ = 0;
  std::uint64_t epoch_ = 0;
  // Held, so that another object made at a destroyed one's address is another.
  engine::Ref<Player> local_;
  std::uint64_t localVersion_ = 0;
  bool localInFootball_ = false;
  bool localInCTF_ = false;
  engine::Ref<TeamGameManager> football_;
  std::uint64_t footballVersion_ = 0;
  engine::Ref<TeamGameManager> ctf_;
  std::uint64_t ctfVersion_ = 0;
};

}  // namespace kv
