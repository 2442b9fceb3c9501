#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Object.h"

namespace kv {

class Player;
class TeamGameManager;

// What a player's overlays were last made from. Its own synchronised state and
// the viewer's are read by their versions; the handles are held, so that another
// object made at a destroyed one's address is another.
struct OverlayInputs {
  bool made = false;
  bool levelUp = false;
  bool localInFootball = false;
  bool localInCTF = false;
  std::uint64_t version = 0;
  std::uint64_t localVersion = 0;
  std::uint64_t footballVersion = 0;
  std::uint64_t ctfVersion = 0;
  engine::Ref<Player> local;
  engine::Ref<TeamGameManager> football;
  engine::Ref<TeamGameManager> ctf;
  std::string name;
};

}  // namespace kv
