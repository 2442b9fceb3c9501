#pragma once

#include <gtest/gtest.h>

#include "engine/runtime/Clock.h"
#include "engine/scene/World.h"
#include "navigation/NavigationSystem.h"

namespace engine {

// A small world in plane coordinates: the ground (0, 0)-(20, 10) with a wall at
// x = 10 from y = 0 to 8, so the way across is the gap at its top; a strip of
// area 3 along the top, (0, 10)-(20, 12); and an island (30, 0)-(34, 4) that
// nothing joins. Clearance 0.25, cells of 0.1.
inline NavMeshSource SmallWorld() {
  NavMeshSource source;
  source.agentRadius = 0.25f;
  source.cellSize = 0.1f;
  source.AddWalkable(NavMeshSource::Box({10, 5}, {20, 10}))
      .AddWalkable(NavMeshSource::Box({10, 11}, {20, 2}), 3)
      .AddWalkable(NavMeshSource::Box({32, 2}, {4, 4}))
      .AddObstacle(NavMeshSource::Box({10, 4}, {1, 8}));
  return source;
}

class NavigationTest : public ::testing::Test {
 protected:
  NavigationTest() { EXPECT_TRUE(navigation.Build(SmallWorld())); }
  void Frames(int count, double seconds = 0.1) {
    for (int i = 0; i < count; ++i) {
      clock.Advance(seconds);
      world.Step();
    }
  }

  ManualClock clock;
  World world{"navigation", clock};
  World::Scope scope{world};
  NavigationSystem& navigation = world.Get<NavigationSystem>();
};

}  // namespace engine
