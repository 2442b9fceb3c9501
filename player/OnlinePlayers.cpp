/*
 * Maps names to players without owning them: an entry is usable only while its player lives, so
 * players must be removed before they go.
 */
#include "player/OnlinePlayers.h"

namespace kv {

Player* OnlinePlayers::Find(const std::string& name) const {
  auto found = players_.find(name);
  return found == players_.end() ? nullptr : found->second;
}

void OnlinePlayers::Add(const std::string& name, Player& player) { players_[name] = &player; }

void OnlinePlayers::Remove(const std::string& name, const Player& player) {
  auto found = players_.find(name);
  if (found != players_.end() && found->second == &player) players_.erase(found);
}

}  // namespace kv
