#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/runtime/Clock.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "physics/Rigidbody2D.h"
#include "player/NavMeshAgent2D.h"
#include "player/PlayerTypes.h"

namespace kv {

// The town of these tests, in plane coordinates: the ground (0, 0)-(20, 10) with
// a wall at x = 10 from y = 0 to 8 (the way across is the gap above it), an
// island (30, 0)-(34, 4) that nothing joins, and a crate wall at x = 7 from
// y = 0.5 to 3.5 that only the physics knows of (the mesh runs under it).
inline const char* kWalkerTown = R"({
  "type": "Scene",
  "objects": [
    {"name": "Settings", "components": [{"type": "NavMeshPathfindingIterationsPerFrame", "iterations": 100}]},
    {"name": "Crate wall", "static": true, "position": [7, 2, 0],
     "components": [{"type": "BoxCollider2D", "size": [0.5, 3]}]}
  ],
  "navigation": {
    "agentRadius": 0.25,
    "cellSize": 0.1,
    "walkable": [{"center": [10, 5], "size": [20, 10]}, {"center": [32, 2], "size": [4, 4]}],
    "obstacles": [{"center": [10, 4], "size": [1, 8]}]
  }
})";

class WalkerTest : public ::testing::Test {
 protected:
  WalkerTest() {
    RegisterPlayerTypes();
    scene = engine::Scene::Parse(nlohmann::json::parse(kWalkerTown), "walker-town.json");
    world.LoadScene(*scene);
  }
  void Frames(int count, double seconds = 0.1) {
    for (int i = 0; i < count; ++i) {
      clock.Advance(seconds);
      world.Step();
    }
  }
  // A walker at the point; the body and collider, when wanted, come before its agent
  // (the agent looks for them when it is created).
  engine::SceneObject& Walker(engine::Vector3 at) {
    engine::SceneObject& object = world.CreateObject("walker");
    object.transform().position(at);
    return object;
  }
  NavMeshAgent2D& Agent(engine::SceneObject& walker) { return walker.AddComponent<NavMeshAgent2D>(); }
  int WalkUntilStopped(NavMeshAgent2D& agent, int limit = 300) {
    int frames = 0;
    do {
      Frames(1);
    } while ((agent.hasPath() || agent.pathPending()) && ++frames < limit);
    return frames;
  }

  engine::ManualClock clock;
  engine::World world{"town", clock};
  engine::World::Scope scope{world};
  std::unique_ptr<engine::Scene> scene;
};

}  // namespace kv
