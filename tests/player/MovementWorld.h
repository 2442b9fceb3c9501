#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/skills/ScriptableSkill.h"
#include "engine/scene/Scene.h"
#include "player/NavMeshAgent2D.h"
#include "player/Player.h"
#include "player/movement/NetworkNavMeshAgent2D.h"
#include "player/movement/NetworkNavMeshAgentRubberbanding2D.h"
#include "tests/core/entity/EntityWorld.h"

namespace kv::test {

// A skill kind for the approach: it wants a living target within castRange of
// the caster's collider, and its destination is the nearest point of the target's.
class ReachSkill : public ScriptableSkill {
 public:
  bool CheckTarget(Entity& caster) const override;
  bool CheckDistance(Entity& caster, int skillLevel, engine::Vector2& destination) const override;
  bool Apply(Entity&, int, Entity*) const override { return true; }
};

// A server and two clients on open ground (0, 0)-(40, 20) with a wall at x = 20
// from y = 0 to 16, each world with the mesh baked from it; players walk with
// the movement components, at speed 3.5, and report every 0.1 s. The server
// keeps each player in whatever state a test gives it. "Skills/Jab" is a
// ReachSkill of range 1.
class MovementWorlds : public EntityWorlds {
 public:
  MovementWorlds();

  // A walker spawned as client i's player.
  Player& AddWalker(int i, const std::string& name, engine::Vector2 at);
  // The same player as client i sees it.
  Player& On(int i, const Player& player) { return *Copy<Player>(i, player); }
  static NavMeshAgent2D& Agent(const Player& player) { return *player.agent.get(); }
  static NetworkNavMeshAgentRubberbanding2D& Movement(const Player& player) { return *player.rubberbanding.get(); }
  // A walker that the server moves (NetworkNavMeshAgent2D), spawned for every client.
  NetworkNavMeshAgent2D& AddMover(engine::Vector2 at);
  static engine::Vector2 At(const engine::Component& walker);
  // Steps every world by `seconds` once.
  void Frame(double seconds);

  static constexpr float kSpeed = 3.5f;

 private:
  std::unique_ptr<engine::Scene> ground_;
};

// Alice at (5, 5) on client 0 and Bob at (12, 5) on client 1, both started.
class TwoWalkersTest : public ::testing::Test {
 protected:
  TwoWalkersTest()
      : alice(&worlds.AddWalker(0, "Alice", {5, 5})), bob(&worlds.AddWalker(1, "Bob", {12, 5})) {
    worlds.Step(2);
  }
  // Alice as her own client has her.
  Player& Own() { return worlds.On(0, *alice); }

  MovementWorlds worlds;
  Player* alice;
  Player* bob;
};

}  // namespace kv::test
