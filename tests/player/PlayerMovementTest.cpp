/*
 * Moves Alice's character in one world and checks where her copies in the other worlds end up. Her
 * own client reports positions, the server accepts or refuses them, and the server's state walks
 * Bob's view of her to the same spot. Warps and hand-sent commands are made inside a Scope of the
 * world they belong to, and the worlds are stepped afterwards so that messages can arrive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "core/skills/TeleportationSkill.h"
#include "engine/runtime/Log.h"
#include "net/NetworkReader.h"
#include "net/NetworkWriter.h"
#include "tests/player/MovementWorld.h"

namespace kv::test {
namespace {

using engine::Vector2;

// Three copies of Alice matter here: `*alice` on the server, Own() on client 0 and SeenByBob() on
// client 1.
class MovementTest : public TwoWalkersTest {
 protected:
  // Alice's own client walks her with this velocity for `seconds`.
  void Walk(Vector2 velocity, double seconds) {
    // Adding 0.5 rounds to the nearest frame count: 0.5 s gives 5.5, cut to 5 frames. A product
    // just below a whole number would otherwise lose a frame.
    for (int f = 0; f < static_cast<int>(seconds * 10 + 0.5); ++f) {
      MovementWorlds::Agent(Own()).velocity(velocity);
      worlds.Step();
    }
    // Ends the walk, so the steps a caller runs next let the other copies catch up with a fixed
    // goal.
    MovementWorlds::Agent(Own()).velocity(Vector2::zero());
  }
  Player& SeenByBob() { return worlds.On(1, *alice); }
};

// The state is 12 bytes: x, y, then speed. For example 1.5 is 0x3FC00000 and so travels as 00 00
// C0 3F. The z coordinate is not sent.
TEST(MovementStateLayout, PositionThenSpeedAsLittleEndianFloats) {
  struct Case {
    Vector2 position;
    float speed;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {{1.5f, -2}, 3.5f, {0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x60, 0x40}},
      {{0, 0}, 0, std::vector<std::uint8_t>(12, 0)},
  };
  MovementWorlds worlds;
  Player& player = worlds.AddWalker(0, "Layout", {5, 5});
  worlds.Step();
  for (const Case& c : cases) {
    engine::World::Scope scope(worlds.serverWorld);
    player.transform().position({c.position.x, c.position.y, 0});
    MovementWorlds::Agent(player).speed(c.speed);
    engine::NetworkWriter writer;
    // Initial and later states have the same full layout, with no delta form. Without the Reset
    // the second pass would append to the first one's 12 bytes.
    for (bool initial : {true, false}) {
      writer.Reset();
      EXPECT_TRUE(MovementWorlds::Movement(player).OnSerialize(writer, initial));
      const auto written = writer.bytes();
      EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.end()), c.bytes);
    }
  }
}

TEST_F(MovementTest, ReportsEveryIntervalAndTheOtherClientWalksThere) {
  Walk({3, 0}, 1.0);
  worlds.Step(10);
  const Vector2 own = MovementWorlds::At(Own());
  // Ten frames at speed 3 lead from x = 5 to about 8, so 7.5 leaves half a unit of slack.
  EXPECT_GT(own.x, 7.5f);
  EXPECT_NEAR(MovementWorlds::At(*alice).x, own.x, 0.01f);
  EXPECT_NEAR(MovementWorlds::At(SeenByBob()).x, own.x, 0.01f);
}

TEST_F(MovementTest, TheOwnerReportsAtMostOncePerIntervalAlsoStandingStill) {
  NetworkNavMeshAgentRubberbanding2D& movement = MovementWorlds::Movement(Own());
  std::vector<double> reports;
  double last = movement.lastSentTime;
  for (int f = 0; f < 20; ++f) {
    // The frame length does not divide the 0.1 s interval: three frames make 0.09 s, too early, so
    // a report can go out at 0.12 s at the soonest. Twenty frames are 0.6 s, room for about five
    // reports.
    worlds.Frame(0.03);
    if (movement.lastSentTime != last) reports.push_back(last = movement.lastSentTime);
  }
  // With fewer than two reports the loop below would compare nothing and pass.
  ASSERT_GE(reports.size(), 4u);
  for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i] - reports[i - 1], 0.1 - 1e-9);
}

TEST_F(MovementTest, IdlePlayersSendNothingToObservers) {
  worlds.Step(5);
  const Vector2 server = MovementWorlds::At(*alice);
  {
    engine::World::Scope scope(worlds.clientWorld(1));
    // Only Bob's copy is displaced; the server's stays, so the gap of one unit survives just as
    // long as no state arrives.
    MovementWorlds::Agent(SeenByBob()).Warp(server + Vector2{1, 0});
  }
  // Any state would walk Bob's copy back to the server's position.
  worlds.Step(10);
  EXPECT_NEAR(MovementWorlds::At(SeenByBob()).x, server.x + 1, 0.01f);
  // Walking must bring the copies together again, which shows that the silence before came from
  // idleness and not from a dead connection.
  Walk({3, 0}, 0.5);
  worlds.Step(10);
  EXPECT_NEAR(Vector2::Distance(MovementWorlds::At(SeenByBob()), MovementWorlds::At(*alice)), 0, 0.01f);
}

TEST_F(MovementTest, AServerCopyMovedFurtherThanItsSpeedIsSentBeforeTheOwnerReports) {
  worlds.Step(5);
  // One unit more than the agent can walk in a second.
  const Vector2 landing = MovementWorlds::At(*alice) + Vector2{MovementWorlds::Agent(*alice).speed() + 1, 0};
  // Steps the server without the clients, so the owner cannot report in between.
  const auto serverFrame = [&] {
    worlds.clock.Advance(0.1);
    worlds.serverWorld.Step();
  };
  // The owner's last reports taken first; then a server frame alone, with none to come.
  serverFrame();
  {
    engine::World::Scope scope(worlds.serverWorld);
    ASSERT_TRUE(MovementWorlds::Agent(*alice).Warp(landing));
  }
  serverFrame();
  // The clients alone take what that frame sent.
  for (int f = 0; f < 30; ++f) {
    // The server stands still here, so whatever Bob's copy reaches comes from frames already sent.
    // Three seconds leave it time to walk the distance.
    worlds.clock.Advance(0.1);
    for (int c : {0, 1}) worlds.clientWorld(c).Step();
  }
  EXPECT_NEAR(Vector2::Distance(MovementWorlds::At(SeenByBob()), landing), 0, 0.05f);
}

// The offsets 6.9 and 7.1 bracket a limit of 7 units, which is two seconds at a speed of 3.5.
TEST_F(MovementTest, TheOwnerIsCorrectedOnlyWhenMoreThanTwoSecondsOfWalkingAway) {
  struct Case {
    float offset;
    bool warped;
  };
  const Vector2 server = MovementWorlds::At(*alice);
  // A casting player's reports are dropped, but still answered when the owner strays.
  alice->_state = "CASTING";
  for (const Case c : {Case{6.9f, false}, Case{7.1f, true}}) {
    SCOPED_TRACE(c.offset);
    {
      engine::World::Scope scope(worlds.clientWorld(0));
      MovementWorlds::Agent(Own()).Warp(server + Vector2{0, c.offset});
    }
    worlds.Step(2);
    const Vector2 own = MovementWorlds::At(Own());
    if (c.warped) EXPECT_NEAR(Vector2::Distance(own, server), 0, 0.01f);
    else EXPECT_NEAR(own.y - server.y, c.offset, 0.01f);
    // In neither case may the server's copy follow the stray owner.
    EXPECT_NEAR(Vector2::Distance(MovementWorlds::At(*alice), server), 0, 0.01f);
    {
      engine::World::Scope scope(worlds.clientWorld(0));
      // Brings both copies together again, so the second case does not start from the first one's
      // offset.
      MovementWorlds::Agent(Own()).Warp(server);
    }
    worlds.Step(2);
  }
}

// From (5, 5) the second position is 15 units away. The third is 8 away, also beyond the walking
// limit, yet the warning has to name the mesh.
TEST_F(MovementTest, ReportsThatCannotBeWalkedAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Vector2 position;
    const char* why;
  };
  const Case cases[] = {
      {{nan, 5}, "not finite"},
      {{5, 20}, "s of walking away"},
      {{5, -3}, "off the mesh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    engine::LogCapture log;
    const Vector2 before = MovementWorlds::At(*alice);
    {
      engine::World::Scope scope(worlds.clientWorld(0));
      NetworkNavMeshAgentRubberbanding2D::cmdMoved.Send(MovementWorlds::Movement(Own()), c.position);
    }
    worlds.Step(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.why));
    // A refused report must not leave a destination behind that the agent would walk to later.
    EXPECT_FALSE(MovementWorlds::Agent(*alice).hasPath());
    EXPECT_NEAR(Vector2::Distance(MovementWorlds::At(*alice), before), 0, 0.01f);
  }
}

TEST_F(MovementTest, AReportFromAnotherClientIsRefused) {
  const Vector2 before = MovementWorlds::At(*alice);
  {
    engine::World::Scope scope(worlds.clientWorld(1));
    // Two units are within walking reach, so the sender is the reason for the refusal and not the
    // distance.
    NetworkNavMeshAgentRubberbanding2D::cmdMoved.Send(MovementWorlds::Movement(SeenByBob()), before + Vector2{2, 0});
  }
  worlds.Step(5);
  EXPECT_NEAR(Vector2::Distance(MovementWorlds::At(*alice), before), 0, 0.01f);
}

TEST_F(MovementTest, AWarpReachesEveryObserverTheOwnerIncluded) {
  const Vector2 landing{12, 12};
  // A blink lands at the end of its cast: reports sent before it are dropped.
  alice->_state = "CASTING";
  {
    engine::World::Scope scope(worlds.serverWorld);
    MovementWorlds::Agent(*alice).Warp(landing);
    // The agent's Warp moves the server's copy; this call is what tells the clients to jump as
    // well.
    MovementWorlds::Movement(*alice).SendWarped(landing);
  }
  worlds.Step(5);
  EXPECT_NEAR(Vector2::Distance(MovementWorlds::At(Own()), landing), 0, 0.01f);
  EXPECT_NEAR(Vector2::Distance(MovementWorlds::At(SeenByBob()), landing), 0, 0.01f);
}

TEST_F(MovementTest, ABlinkReachesEveryObserver) {
  TeleportationSkill blink;
  blink.distance = LinearFloat{4, 0};
  alice->_state = "CASTING";
  {
    engine::World::Scope scope(worlds.serverWorld);
    alice->lookDirection = {1, 0};
    // No SendWarped follows here: Apply has to inform the clients by itself. Four units along (1,
    // 0) from (5, 5) give the landing point (9, 5).
    ASSERT_TRUE(blink.Apply(*alice, 1, nullptr));
  }
  worlds.Step(5);
  const Vector2 landing{9, 5};
  EXPECT_NEAR(Vector2::Distance(MovementWorlds::At(*alice), landing), 0, 0.05f);
  EXPECT_NEAR(Vector2::Distance(MovementWorlds::At(Own()), landing), 0, 0.05f);
  EXPECT_NEAR(Vector2::Distance(MovementWorlds::At(SeenByBob()), landing), 0, 0.05f);
}

TEST_F(MovementTest, ResetMovementStopsTheOwnerWhereTheServerHasIt) {
  Walk({3, 0}, 0.5);
  const Vector2 server = MovementWorlds::At(*alice);
  {
    engine::World::Scope scope(worlds.serverWorld);
    MovementWorlds::Movement(*alice).ResetMovement();
  }
  // A single step has to do, since the owner is pulled back by the reset and not by a slow walk.
  worlds.Step();
  EXPECT_NEAR(Vector2::Distance(MovementWorlds::At(Own()), server), 0, 0.01f);
  EXPECT_EQ(MovementWorlds::Agent(Own()).velocity(), Vector2::zero());
}

TEST_F(MovementTest, AMovementStateThatIsNotFiniteIsRefused) {
  const Vector2 before = MovementWorlds::At(SeenByBob());
  std::vector<std::uint8_t> bytes(12, 0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Only x is spoiled; y and speed stay zero and the length is right, so the value alone causes
  // the throw. The position must be checked before any of it is applied.
  std::memcpy(bytes.data(), &nan, 4);
  engine::NetworkReader reader(bytes, nullptr);
  engine::World::Scope scope(worlds.clientWorld(1));
  EXPECT_THROW(MovementWorlds::Movement(SeenByBob()).OnDeserialize(reader, false), engine::EndOfDataError);
  EXPECT_EQ(MovementWorlds::At(SeenByBob()), before);
}

}  // namespace
}  // namespace kv::test
