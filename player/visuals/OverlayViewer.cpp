/*
 * Reads the viewer's side of the overlays at most once per frame and condenses it into an epoch
 * number. ThisFrame compares the present objects, flags and state versions with those kept, and on
 * any difference moves the epoch and keeps the new set.
 */
#include "player/visuals/OverlayViewer.h"

#include "connection/NetworkManagerMMO.h"
#include "engine/scene/World.h"
#include "events/CTFManager.h"
#include "events/FootballManager.h"
#include "net/NetworkClient.h"
#include "net/NetworkTime.h"
#include "player/Player.h"
#include "player/visuals/LocalPlayer.h"

namespace kv {
namespace {

// A missing object counts as version 0, so null needs no case of its own in the comparison.
std::uint64_t VersionOf(const engine::NetworkBehaviour* behaviour) { return behaviour ? behaviour->stateVersion() : 0; }

}  // namespace

const OverlayViewer& OverlayViewer::ThisFrame() {
  const std::int64_t frame = world_.time().frameCount;
  if (frame == frame_) return *this;
  frame_ = frame;
  active_ = engine::NetworkClient::ActiveIn(world_);
  // Without an active client the epoch, the time and the kept objects stay as they were, so
  // active() must be asked before the rest.
  if (!active_) return *this;
  // Refreshed on each active frame but left out of the comparison, or the passing of time alone
  // would move the epoch.
  now_ = world_.Get<engine::NetworkTime>().time();
  Player* local = LocalPlayer(world_);
  TeamGameManager* football = NetworkManagerMMO::footballManager.get();
  TeamGameManager* ctf = NetworkManagerMMO::ctfManager.get();
  const bool inFootball = local && local->inFootball;
  const bool inCTF = local && local->inCTF;
  if (local_.get() == local && localVersion_ == VersionOf(local) && localInFootball_ == inFootball &&
      localInCTF_ == inCTF && football_.get() == football && footballVersion_ == VersionOf(football) &&
      ctf_.get() == ctf && ctfVersion_ == VersionOf(ctf))
    return *this;
  ++epoch_;
  local_ = local;
  localVersion_ = VersionOf(local);
  localInFootball_ = inFootball;
  localInCTF_ = inCTF;
  football_ = football;
  footballVersion_ = VersionOf(football);
  ctf_ = ctf;
  ctfVersion_ = VersionOf(ctf);
  return *this;
}

}  // namespace kv
