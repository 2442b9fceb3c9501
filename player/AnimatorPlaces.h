#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {
class Animator;
}  // namespace engine

namespace kv {

// Where a player's late frame writes on its animator, found by name once per
// animator and parameter list instead of every frame, with the skills whose
// animation plays while they are cast, read again when the player's state moves.
struct AnimatorPlaces {
  // Held, so that another animator made at a destroyed one's address is another.
  engine::Ref<engine::Animator> animator;
  std::uint64_t loads = 0;
  std::size_t moving = 0;
  std::size_t casting = 0;
  std::size_t stunned = 0;
  std::size_t dead = 0;
  std::size_t lookX = 0;
  std::size_t lookY = 0;
  struct CastAnimation {
    int skill = 0;  // in the player's skill list
    std::size_t place = 0;
  };
  std::uint64_t skillsVersion = 0;
  bool skillsRead = false;
  std::vector<CastAnimation> castAnimations;
};

}  // namespace kv
