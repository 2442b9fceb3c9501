#pragma once

#include <string>
#include <unordered_map>

namespace engine {
class World;
}

namespace kv {

class Player;

// The players online in one world, by character name: the server's and each
// client's own (a host's world holds both in one). A world service: several
// worlds in one process never see each other's players.
class OnlinePlayers {
 public:
  explicit OnlinePlayers(engine::World&) {}

  // The player of that name, or none.
  Player* Find(const std::string& name) const;
  // Enters the player under the name, replacing whoever was there.
  void Add(const std::string& name, Player& player);
  // Takes the name out only while it still names this player: a later player of
  // the same name keeps its entry when an earlier one goes.
  void Remove(const std::string& name, const Player& player);
  const std::unordered_map<std::string, Player*>& all() const { return players_; }

 private:
  std::unordered_map<std::string, Player*> players_;
};

}  // namespace kv
