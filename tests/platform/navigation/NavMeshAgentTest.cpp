/*
 * Drives NavMeshAgent components frame by frame over small meshes and checks where they end up. A
 * destination is queued as a pending request, a later frame searches it within an iteration
 * budget, and the agent then walks the resulting corners until no path is left. The tests step the
 * world between setting and reading, because path and position change in the frame, whereas Warp
 * and the setters act at once. Other tests cover avoidance between agents, moves made from
 * outside, disabling and out-of-range settings. A frame is a tenth of a second, which most of the
 * expected numbers rest on.
 */
#include "navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/runtime/Log.h"
#include "navigation/NavMesh.h"
#include "tests/platform/navigation/NavigationFixture.h"

namespace engine {
namespace {

class NavMeshAgentTest : public NavigationTest {
 protected:
  NavMeshAgent& Agent(Vector3 at, std::string name = "walker") { return AgentIn(world, at, std::move(name)); }
  // Static and given its world, so that a test can also fill a world of its own. The object is
  // placed before the component is added, so the agent starts out at that point instead of being
  // moved there afterwards.
  static NavMeshAgent& AgentIn(World& in, Vector3 at, std::string name = "walker") {
    SceneObject& object = in.CreateObject(std::move(name));
    object.transform().position(at);
    return object.AddComponent<NavMeshAgent>();
  }
  // Steps until the agent has no path and nothing pending, at most `limit` frames.
  int WalkUntilStopped(NavMeshAgent& agent, int limit = 400) {
    int frames = 0;
    // At least one frame runs, even for an agent that has nothing to do. A result equal to the
    // limit means that it may still be walking, which is why callers compare with less than.
    do {
      Frames(1);
      ++frames;
    } while ((agent.hasPath() || agent.pathPending()) && frames < limit);
    return frames;
  }
};

TEST_F(NavMeshAgentTest, AWalkerGoesRoundTheWallAndStopsWithinItsStoppingDistance) {
  struct Case {
    float stoppingDistance;
    bool autoBraking;
  };
  // Braking must not change where the walker ends: with or without it, the stop lies at the
  // stopping distance from the target, within a hundredth.
  for (Case c : {Case{0, true}, Case{0, false}, Case{1.5f, true}, Case{1.5f, false}}) {
    SCOPED_TRACE(::testing::Message() << "stopping " << c.stoppingDistance << " braking " << c.autoBraking);
    NavMeshAgent& agent = Agent({5, 0, 4});
    agent.stoppingDistance(c.stoppingDistance);
    agent.autoBraking(c.autoBraking);
    ASSERT_TRUE(agent.SetDestination({15, 0, 4}));
    int frames = WalkUntilStopped(agent);
    const Vector3 at = agent.transform().position();
    EXPECT_LT(frames, 400);
    EXPECT_GT(at.x, 10) << "crossed through the gap";
    EXPECT_NEAR(Vector3::Distance(at, {15, 0, 4}), c.stoppingDistance, 0.01f);
    EXPECT_EQ(agent.remainingDistance(), 0) << "no path: nothing remains";
    EXPECT_EQ(agent.velocity(), Vector3::zero());
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    // Removed at once, so that it does not stand in the next case's way at the shared destination.
    world.DestroyImmediate(agent.sceneObject());
  }
}

TEST_F(NavMeshAgentTest, AWalkerNeverGoesFasterThanItsSpeedAndSpeedsUpByItsAcceleration) {
  NavMeshAgent& agent = Agent({1, 0, 2});
  agent.speed(2);
  agent.acceleration(4);
  agent.SetDestination({8, 0, 2});
  EXPECT_TRUE(agent.pathPending());
  // Until the search has run there are no corners to measure, so the distance reads 0 although the
  // agent has 7 to go. Check pathPending before taking 0 as arrival.
  EXPECT_EQ(agent.remainingDistance(), 0);
  Frames(1);
  EXPECT_FALSE(agent.pathPending());
  ASSERT_TRUE(agent.hasPath());
  EXPECT_NEAR(agent.velocity().magnitude(), 0.4f, 1e-4f) << "one tenth of a second at 4 per second squared";
  Frames(9);
  // At 0.4 more per frame the speed reaches 2 after five frames; the other frames show that it is
  // held there.
  EXPECT_NEAR(agent.velocity().magnitude(), 2, 1e-4f);
  EXPECT_NEAR(agent.remainingDistance(), 8 - agent.transform().position().x, 1e-3f);
  // A straight way has just two corners, the agent's own position and the destination.
  ASSERT_EQ(agent.path().corners.size(), 2u);
  EXPECT_EQ(agent.path().corners.back(), Vector3(8, 0, 2));
  agent.ResetPath();
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.remainingDistance(), 0);
}

// Within one tile: a room, (0, 0)-(length, 4), and a corridor up from its left end,
// (0, 4)-(2, 8); clearance 0.25.
NavMeshSource Room(float length) {
  NavMeshSource source;
  source.agentRadius = 0.25f;
  source.cellSize = 0.25f;
  // Boxes are given as centre and size: for length 8 the first spans x from 0 to 8 and z from 0 to
  // 4, the second x from 0 to 2 and z from 4 to 8. The clearance then takes 0.25 off the outer
  // edges.
  source.AddWalkable(NavMeshSource::Box({length / 2, 2}, {length, 4})).AddWalkable(NavMeshSource::Box({1, 6}, {2, 4}));
  return source;
}
// Takes no argument, so that it fits the function pointer in the cases below, as SmallWorld does.
NavMeshSource RoomWorld() { return Room(8); }

TEST_F(NavMeshAgentTest, AWalkerFollowsTheCornersOfTheShortestWayFromWhereItIsEveryFrame) {
  struct Case {
    const char* walk;
    NavMeshSource (*ground)();
    Vector3 from, to;
    bool turns;
    // A fresh search may take other polygons (and corners) where the way has several.
    bool sameAsAFreshPath;
  };
  const Case cases[] = {
      // Steps within one polygon, steps across polygons, the turn at the gap.
      {"round the wall", SmallWorld, {5, 0, 4}, {15, 0, 2}, true, true},
      {"from the room round the corner into the corridor", RoomWorld, {7, 0, 1}, {1, 0, 7}, true, false},
      {"from the room into the corridor, in sight", RoomWorld, {1.5f, 0, 1}, {1, 0, 7}, false, true},
      {"along the room's wall round the corner into the corridor's foot", RoomWorld, {7, 0, 3.5f}, {1.9f, 0, 3.95f},
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.walk);
    // The mesh is replaced before the agent is made, so the agent starts on this case's ground.
    ASSERT_TRUE(navigation.Build(c.ground()));
    NavMeshAgent& agent = Agent(c.from);
    ASSERT_TRUE(agent.SetDestination(c.to));
    bool turned = false;
    for (int frame = 0; frame < 100 && (agent.hasPath() || agent.pathPending()); ++frame) {
      Frames(1);
      // In the frame of arrival the path is already gone and there are no corners left to compare.
      if (!agent.hasPath()) continue;
      SCOPED_TRACE(::testing::Message() << "frame " << frame);
      const std::vector<Vector3> followed = agent.path().corners;
      ASSERT_GE(followed.size(), 2u);
      // More than two corners means that a turn still lies ahead. One such frame is enough, since
      // the corner drops out once it is passed.
      turned = turned || followed.size() > 2;
      float length = 0;
      for (std::size_t i = 1; i < followed.size(); ++i) length += Vector3::Distance(followed[i - 1], followed[i]);
      EXPECT_NEAR(agent.remainingDistance(), length, 1e-3f);
      if (!c.sameAsAFreshPath) continue;
      NavMeshPath fresh;
      // Searched from where the agent stands now, so the corners it follows must match a new
      // search in each frame, not just at the start.
      ASSERT_TRUE(agent.CalculatePath(c.to, fresh));
      ASSERT_EQ(followed.size(), fresh.corners.size());
      for (std::size_t i = 0; i < followed.size(); ++i)
        EXPECT_LT(Vector3::Distance(followed[i], fresh.corners[i]), 1e-3f) << "corner " << i;
    }
    EXPECT_EQ(turned, c.turns);
    // Also fails when the loop ran out of its 100 frames before the walker arrived.
    EXPECT_LT(Vector3::Distance(agent.transform().position(), c.to), 0.01f);
    world.DestroyImmediate(agent.sceneObject());
  }
}

TEST_F(NavMeshAgentTest, PathsRequestedWhenTheBudgetIsSpentWaitForTheNextFrame) {
  // So small a budget spreads the first search over several frames, which makes the order of the
  // queue visible.
  NavMesh::pathfindingIterationsPerFrame(2);
  NavMeshAgent& first = Agent({1, 0, 2}, "first");
  NavMeshAgent& second = Agent({1, 0, 3}, "second");
  first.SetDestination({15, 0, 2});
  second.SetDestination({2, 0, 3});
  int frames = 0;
  while (first.pathPending() && frames < 100) {
    // The second target is one unit away and quick to find, yet it must wait: requests are served
    // in the order they were made.
    EXPECT_TRUE(second.pathPending()) << "behind the first search";
    Frames(1);
    ++frames;
  }
  EXPECT_GT(frames, 1) << "two iterations a frame do not find the way round the wall at once";
  EXPECT_TRUE(first.hasPath());
  Frames(1);
  EXPECT_FALSE(second.pathPending());
  EXPECT_TRUE(second.hasPath());
}

TEST_F(NavMeshAgentTest, AnAgentThatAsksAgainOrCancelsWhileWaitingIsStillSearchedOnce) {
  NavMesh::pathfindingIterationsPerFrame(2);
  NavMeshAgent& first = Agent({1, 0, 2}, "first");
  NavMeshAgent& second = Agent({1, 0, 3}, "second");
  NavMeshAgent& third = Agent({1, 0, 4}, "third");
  // Only the path finder is under test here, not how close walkers give way.
  for (NavMeshAgent* agent : {&first, &second, &third}) agent->obstacleAvoidanceType(ObstacleAvoidanceType::None);
  first.SetDestination({15, 0, 2});
  second.SetDestination({2, 0, 3});
  third.SetDestination({2, 0, 4});
  // Asked again while still in the queue: the later destination has to win, so the agent ends at x
  // = 3 and not at 2.
  second.SetDestination({3, 0, 3});
  third.ResetPath();
  EXPECT_FALSE(third.pathPending());
  third.SetDestination({3, 0, 4});
  // The first walker has by far the longest way, so the other two have time to be searched and to
  // arrive meanwhile.
  WalkUntilStopped(first);
  Frames(3);
  for (NavMeshAgent* agent : {&second, &third}) {
    EXPECT_FALSE(agent->pathPending()) << agent->sceneObject().name();
    EXPECT_EQ(agent->transform().position().x, 3) << agent->sceneObject().name();
  }
  // Searched already: a new request joins the line again.
  second.SetDestination({4, 0, 3});
  WalkUntilStopped(second);
  EXPECT_EQ(second.transform().position().x, 4);
}

TEST_F(NavMeshAgentTest, AWalkerThatAvoidsGetsAwayFromAStandingAgentItTouchesOrOverlaps) {
  struct Case {
    Vector3 standing;
    const char* where;
  };
  // The radii add up to 1, so a standing agent 1 away just touches the walker, while those 0.8 and
  // 0.7 away overlap it. The walker must neither freeze nor be pushed off its way, which is one
  // unit long.
  for (Case c : {Case{{3, 0, 4}, "touching, beside the way"}, Case{{3, 0, 3.8f}, "overlapping, beside the way"},
                 Case{{2.3f, 0, 3}, "overlapping, behind"}}) {
    SCOPED_TRACE(c.where);
    NavMeshAgent& standing = Agent(c.standing, "standing");
    NavMeshAgent& walker = Agent({3, 0, 3});
    ASSERT_EQ(walker.obstacleAvoidanceType(), ObstacleAvoidanceType::High) << "the default";
    ASSERT_TRUE(walker.SetDestination({4, 0, 3}));
    EXPECT_LT(WalkUntilStopped(walker), 20);
    EXPECT_LT(Vector3::Distance(walker.transform().position(), {4, 0, 3}), 0.01f);
    world.DestroyImmediate(walker.sceneObject());
    world.DestroyImmediate(standing.sceneObject());
  }
}

TEST_F(NavMeshAgentTest, AWalkerThatAvoidsGoesRoundAStandingAgentInItsWay) {
  NavMeshAgent& standing = Agent({5, 0, 2}, "standing");
  NavMeshAgent& walker = Agent({2, 0, 2});
  ASSERT_TRUE(walker.SetDestination({8, 0, 2}));
  // Stepped by hand rather than with WalkUntilStopped, because the smallest gap has to be sampled
  // after each frame. The bound of 0.9 leaves a tenth for the walker to cut in.
  float closest = Vector3::Distance(walker.transform().position(), standing.transform().position());
  int frames = 0;
  for (; frames < 200 && (walker.hasPath() || walker.pathPending()); ++frames) {
    Frames(1);
    closest = std::min(closest, Vector3::Distance(walker.transform().position(), standing.transform().position()));
  }
  EXPECT_LT(frames, 200);
  EXPECT_LT(Vector3::Distance(walker.transform().position(), {8, 0, 2}), 0.01f);
  EXPECT_GT(closest, 0.9f) << "the two radii are 1";
}

TEST_F(NavMeshAgentTest, WithoutAPathOnlyPointsOnThePolygonUnderTheAgentAreOverItsWay) {
  NavMeshAgent& agent = Agent({2, 0, 2});
  EXPECT_TRUE(agent.IsOverItsPolygonOrTheNext({2, 0, 2}));
  for (Vector3 point : {Vector3{10, 0, 4}, Vector3{32, 0, 2}, Vector3{50, 0, 50}})
    EXPECT_FALSE(agent.IsOverItsPolygonOrTheNext(point)) << point.x << " inside the wall, on the island, off the mesh";
  // A mesh built anew gives the polygon under the agent the same reference, with other corners.
  ASSERT_TRUE(navigation.Build(Room(8)));
  agent.transform().position({7, 0, 1});
  // One frame lets the agent take up the polygon under its new position before the mesh is
  // swapped.
  Frames(1);
  EXPECT_TRUE(agent.IsOverItsPolygonOrTheNext({7.5f, 0, 1}));
  // No frame runs after this build, so the answer has to come from the new corners: the walkable
  // edge moves from x = 7.75 to 6.75, which leaves 7.5 outside and 5 inside.
  ASSERT_TRUE(navigation.Build(Room(7)));
  EXPECT_FALSE(agent.IsOverItsPolygonOrTheNext({7.5f, 0, 1})) << "past the end of the shorter room";
  EXPECT_TRUE(agent.IsOverItsPolygonOrTheNext({5, 0, 1}));
  agent.enabled(false);
  EXPECT_FALSE(agent.IsOverItsPolygonOrTheNext({2, 0, 2})) << "not on the mesh when disabled";
}

TEST_F(NavMeshAgentTest, APointOnTheNextPolygonOfItsPathIsOverTheAgentsWayButNotOneFurther) {
  ASSERT_TRUE(navigation.Build(RoomWorld()));
  NavMeshAgent& agent = Agent({7, 0, 1});
  // The way: the room's big polygon, a thin one along its diagonal, then the
  // corridor's, which reaches down to the room's corner.
  const Vector3 next{1.9f, 0, 3.85f};
  // Within the room by its coordinates, but on the part of the corridor's polygon that reaches
  // down there, so it is two polygons ahead of the agent.
  const Vector3 further{0.5f, 0, 2};
  EXPECT_FALSE(agent.IsOverItsPolygonOrTheNext(next)) << "no path yet";
  ASSERT_TRUE(agent.SetDestination({1, 0, 7}));
  Frames(1);
  ASSERT_TRUE(agent.hasPath());
  EXPECT_TRUE(agent.IsOverItsPolygonOrTheNext(next));
  EXPECT_FALSE(agent.IsOverItsPolygonOrTheNext(further));
  agent.ResetPath();
  EXPECT_FALSE(agent.IsOverItsPolygonOrTheNext(next)) << "without a path, its own polygon only";
}

TEST_F(NavMeshAgentTest, APointIsOverTheAgentsPolygonExactlyWhenItLiesWithinItsEdges) {
  // The room's big polygon: (0.25, 0.25), (7.75, 0.25), (7.75, 3.75), (2, 3.75).
  ASSERT_TRUE(navigation.Build(RoomWorld()));
  NavMeshAgent& agent = Agent({6, 0, 1});
  const auto within = [](float x, float z, float margin) {
    // Signed distance from the slanted edge, the cross product over the edge's length, negative on
    // the inner side. For (6, 1) it is -18.81 / 3.91, about -4.81. Negated, it joins the distances
    // to the three straight edges, and the smallest, 0.75 here, tells how far inside the point is.
    const float diagonal = ((2 - 0.25f) * (z - 0.25f) - (3.75f - 0.25f) * (x - 0.25f)) / std::hypot(1.75f, 3.5f);
    return std::min({z - 0.25f, 3.75f - z, 7.75f - x, -diagonal}) > margin;
  };
  int inside = 0;
  // A step of 1/16 is exact in a float, so the grid meets edges such as z = 0.25 exactly. Those
  // points are left out below, in a band of a thousandth to either side.
  for (float x = -0.5f; x < 8.5f; x += 0.0625f)
    for (float z = -0.5f; z < 4.5f; z += 0.0625f) {
      if (within(x, z, -1e-3f) && !within(x, z, 1e-3f)) continue;  // on an edge: either answer
      const bool over = agent.IsOverItsPolygonOrTheNext({x, 0, z});
      EXPECT_EQ(over, within(x, z, 0)) << x << ", " << z;
      inside += over;
    }
  // Guards the comparison itself: if both sides called every point outside, the loop would pass
  // without testing anything.
  EXPECT_GT(inside, 1000);
}

TEST_F(NavMeshAgentTest, AVelocitySetDirectlyMovesTheAgentAndThenSlowsDownByItsAcceleration) {
  NavMeshAgent& agent = Agent({2, 0, 2});
  agent.velocity({3, 0, 4});
  EXPECT_EQ(agent.velocity(), Vector3(3, 0, 4));
  Frames(1);
  // One step of 0.1 seconds: 0.3 along x and 0.4 along z.
  EXPECT_EQ(agent.transform().position(), Vector3(2.3f, 0, 2.4f));
  EXPECT_EQ(agent.velocity(), Vector3(3, 0, 4)) << "held for the step it was set for";
  Frames(1);
  EXPECT_NEAR(agent.velocity().magnitude(), 5 - 0.8f, 1e-4f) << "no longer set: slowing by 8 per second squared";
  // From 4.2, at 0.8 less per frame, the agent stands after six frames, so ten are enough.
  Frames(10);
  EXPECT_EQ(agent.velocity(), Vector3::zero()) << "it does not coast forever";
  const Vector3 stoppedAt = agent.transform().position();
  Frames(3);
  EXPECT_EQ(agent.transform().position(), stoppedAt);
}

TEST_F(NavMeshAgentTest, AVelocityIntoAWallSlidesAlongTheMeshEdge) {
  NavMeshAgent& agent = Agent({8, 0, 2});
  for (int i = 0; i < 20; ++i) {
    // Set anew in each frame because a velocity is held for one step and then decays. Unhindered,
    // 20 steps of 0.3 would carry the agent to x = 14.
    agent.velocity({3, 0, 0});
    Frames(1);
  }
  EXPECT_LT(agent.transform().position().x, 9.3f);
  EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(NavMeshAgentTest, WarpMovesAtOnceOntoTheMeshAndRefusesPointsOffIt) {
  NavMeshAgent& agent = Agent({2, 0, 2});
  EXPECT_FALSE(agent.Warp({10, 0, 4})) << "inside the wall";
  EXPECT_FALSE(agent.Warp({50, 0, 50}));
  EXPECT_EQ(agent.transform().position(), Vector3(2, 0, 2));
  // The island cannot be reached on foot, but a warp needs only mesh at its target.
  EXPECT_TRUE(agent.Warp({32, 0, 2}));
  EXPECT_EQ(agent.transform().position(), Vector3(32, 0, 2)) << "before any frame";
  EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(NavMeshAgentTest, AWarpWhileWalkingGoesOnToTheDestination) {
  NavMeshAgent& agent = Agent({2, 0, 2});
  agent.SetDestination({15, 0, 2});
  Frames(2);
  ASSERT_TRUE(agent.Warp({12, 0, 2}));
  // The old corners led from the place it left, so the kept destination is searched again from the
  // new one.
  EXPECT_TRUE(agent.pathPending());
  WalkUntilStopped(agent);
  EXPECT_EQ(agent.transform().position(), Vector3(15, 0, 2));
}

TEST_F(NavMeshAgentTest, AnAgentMovedByOthersStandsWhereItWasPut) {
  // With and without avoidance in the world: the frame takes two ways through its agents.
  for (ObstacleAvoidanceType type : {ObstacleAvoidanceType::High, ObstacleAvoidanceType::None}) {
    SCOPED_TRACE(static_cast<int>(type));
    NavMeshAgent& agent = Agent({2, 0, 2});
    agent.obstacleAvoidanceType(type);
    agent.transform().position({4, 5, 6});
    Frames(1);
    // The x and z it was given are kept; the height of 5 is replaced by that of the mesh.
    EXPECT_EQ(agent.transform().position(), Vector3(4, 0, 6));
    EXPECT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({8, 0, 6}));
    Frames(2);
    ASSERT_TRUE(agent.hasPath());
    agent.transform().position({3, 0, 3});
    Frames(1);
    // At the default speed of 3.5 a step covers at most 0.35, so anything further would mean that
    // the agent was pulled back to its old way.
    EXPECT_LT(Vector3::Distance(agent.transform().position(), {3, 0, 3}), 0.5f) << "one step from where it was put";
    EXPECT_TRUE(agent.hasPath() || agent.pathPending()) << "and on its way again";
    // Off the mesh the agent loses its footing with the next frame, and from then on it refuses
    // both destinations and path queries.
    agent.transform().position({50, 0, 50});
    Frames(1);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({2, 0, 2}));
    NavMeshPath path;
    EXPECT_FALSE(agent.CalculatePath({2, 0, 2}, path));
    world.DestroyImmediate(agent.sceneObject());
  }
}

// Avoidance sees every agent as it stood before the frame's moves: neither the
// order in which the agents were made nor whether the one it meets avoids (with
// nobody to give way to, so that it walks as one that does not) changes a step.
TEST_F(NavMeshAgentTest, AvoidanceSeesEveryAgentAsItStoodBeforeTheFramesMoves) {
  struct Case {
    bool avoiderFirst;
    ObstacleAvoidanceType crosserType;
    const char* what;
  };
  // Runs one crossing in a world and clock of its own, so that nothing carries over between runs
  // and their traces can be compared step by step.
  const auto walk = [](const Case& c) {
    ManualClock time;
    World other{"order", time};
    World::Scope inside{other};
    EXPECT_TRUE(other.Get<NavigationSystem>().Build(SmallWorld()));
    const auto make = [&](Vector3 at, ObstacleAvoidanceType type, int priority) -> NavMeshAgent& {
      NavMeshAgent& agent = AgentIn(other, at);
      agent.obstacleAvoidanceType(type);
      agent.avoidancePriority(priority);
      return agent;
    };
    // The crosser is made between these two places, so the flag changes the order of creation and
    // nothing else; the destinations are set in the same order either way.
    NavMeshAgent* avoider = c.avoiderFirst ? &make({2, 0, 2}, ObstacleAvoidanceType::High, 50) : nullptr;
    NavMeshAgent& crosser = make({5, 0, 5}, c.crosserType, 0);
    if (!avoider) avoider = &make({2, 0, 2}, ObstacleAvoidanceType::High, 50);
    avoider->SetDestination({8, 0, 2});
    // Its way down x = 5 cuts the avoider's way along z = 2, so the two have to meet.
    crosser.SetDestination({5, 0, 0.5f});
    // Two entries per frame, the avoider's first: entry 1 is the crosser after the first frame and
    // the last entry the crosser after the thirtieth.
    std::vector<Vector3> trace;
    for (int frame = 0; frame < 30; ++frame) {
      time.Advance(0.1);
      other.Step();
      trace.push_back(avoider->transform().position());
      trace.push_back(crosser.transform().position());
    }
    return trace;
  };
  const std::vector<Vector3> expected = walk({true, ObstacleAvoidanceType::None, "avoider first"});
  EXPECT_NE(expected[1], expected.back()) << "the crosser walked";
  for (const Case& c : {Case{false, ObstacleAvoidanceType::None, "crosser first"},
                        Case{false, ObstacleAvoidanceType::High, "crosser first, avoiding nobody"}}) {
    SCOPED_TRACE(c.what);
    const std::vector<Vector3> trace = walk(c);
    ASSERT_EQ(trace.size(), expected.size());
    // No tolerance is allowed, since a dependence on order may begin as a tiny difference in one
    // step.
    for (std::size_t i = 0; i < trace.size(); ++i) EXPECT_TRUE(Vector3::Identical(trace[i], expected[i])) << "at " << i;
  }
}

TEST_F(NavMeshAgentTest, ADestinationOnTheIslandGivesAPartialPathThatStopsAtTheNearestReachablePoint) {
  NavMeshAgent& agent = Agent({15, 0, 2});
  agent.SetDestination({32, 0, 2});
  Frames(1);
  EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
  WalkUntilStopped(agent);
  // The ground ends at x = 20, less the clearance of 0.25; the tolerance covers the mesh's cell
  // size.
  EXPECT_NEAR(agent.transform().position().x, 19.75f, 0.15f);
}

TEST_F(NavMeshAgentTest, ADisabledAgentNeitherMovesNorAnswers) {
  NavMeshAgent& agent = Agent({2, 0, 2});
  agent.SetDestination({8, 0, 2});
  agent.enabled(false);
  EXPECT_FALSE(agent.isOnNavMesh());
  // Disabling drops the pending request, so enabling the agent again does not send it on its old
  // way.
  EXPECT_FALSE(agent.pathPending());
  EXPECT_FALSE(agent.SetDestination({8, 0, 2}));
  EXPECT_FALSE(agent.Warp({3, 0, 3}));
  Frames(5);
  EXPECT_EQ(agent.transform().position(), Vector3(2, 0, 2));
  agent.enabled(true);
  // Back on the mesh at once, without a frame in between.
  EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(NavMeshAgentTest, HostileSettingsAreRefusedOrClamped) {
  NavMeshAgent& agent = Agent({2, 0, 2});
  agent.speed(std::numeric_limits<float>::quiet_NaN());
  agent.acceleration(-3);
  agent.avoidancePriority(1000);
  agent.velocity({std::numeric_limits<float>::infinity(), 0, 0});
  // NaN is refused and leaves the default of 3.5, while an acceleration of -3 is raised to 0 and a
  // priority of 1000 lowered to 99.
  EXPECT_FLOAT_EQ(agent.speed(), 3.5f);
  EXPECT_FLOAT_EQ(agent.acceleration(), 0);
  EXPECT_EQ(agent.avoidancePriority(), 99);
  EXPECT_EQ(agent.velocity(), Vector3::zero());
  EXPECT_FALSE(agent.SetDestination({std::numeric_limits<float>::quiet_NaN(), 0, 0}));
  EXPECT_FALSE(agent.Warp({1e30f, 0, -1e30f}));
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({2, 0, 2}, hit, -1, NavMesh::AllAreas));
  // Finite, but its square overflows a float; such a range must still work like a very large one.
  EXPECT_TRUE(NavMesh::SamplePosition({2, 0, 2}, hit, 1e30f, NavMesh::AllAreas));
}

}  // namespace
}  // namespace engine
