/*
 * Compares team membership by id; an id in neither team matches nobody, itself included.
 */
#include "events/TeamGameManager.h"

namespace kv {

bool TeamGameManager::SameTeam(std::uint32_t a, std::uint32_t b) const {
  return (team1.Contains(a) && team1.Contains(b)) || (team2.Contains(a) && team2.Contains(b));
}

}  // namespace kv
