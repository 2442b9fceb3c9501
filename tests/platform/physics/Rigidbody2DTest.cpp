/*
 * Checks how rigid bodies move their objects: by MovePosition, by velocity and by direct placement
 * through the transform. Requests take effect when a frame runs the fixed steps, and the resulting
 * pose is then read back from the transform. The last test follows a wall that gains and loses a
 * rigid body.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "physics/Rigidbody2D.h"

namespace engine {
namespace {

class Rigidbodies : public PhysicsTest {
 protected:
  Rigidbody2D& Walker(RigidbodyType2D type) {
    Rigidbody2D& body = Circle("walker", {0, 0}).sceneObject().AddComponent<Rigidbody2D>();
    body.bodyType(type);
    return body;
  }
  float X(const Rigidbody2D& body) const { return body.transform().position().x; }
};

TEST_F(Rigidbodies, MovePositionIsHeldBackByWallsOnlyForDynamicBodies) {
  // The wall's left face is at 2.5, so a walker of radius 0.5 that it stops ends with its centre
  // at 2.0; the other body types pass into it and reach 3.
  Box("wall", {3, 0}, {1, 4});
  const struct {
    RigidbodyType2D type;
    float expectedX;
  } cases[] = {{RigidbodyType2D::Dynamic, 2.0f}, {RigidbodyType2D::Kinematic, 3.0f}, {RigidbodyType2D::Static, 3.0f}};
  for (const auto& c : cases) {
    Rigidbody2D& body = Walker(c.type);
    for (int step = 0; step < 20; ++step) {
      // Requested anew before each step, since one request lasts for a single step.
      body.MovePosition({3, 0});
      Frame();
    }
    EXPECT_NEAR(X(body), c.expectedX, 0.02f) << static_cast<int>(c.type);
    // Clears the start position, so the next walker does not begin inside this one.
    world.DestroyImmediate(body.sceneObject());
  }
}

TEST_F(Rigidbodies, AMoveTakesOneFixedStepAndLeavesTheVelocityAsItWas) {
  Rigidbody2D& body = Walker(RigidbodyType2D::Dynamic);
  body.MovePosition({1, 0.5f});
  Frame();
  EXPECT_NEAR(X(body), 1, 1e-4f);
  EXPECT_NEAR(body.transform().position().y, 0.5f, 1e-4f);
  EXPECT_EQ(body.velocity(), Vector2::zero());
}

TEST_F(Rigidbodies, VelocityMovesTheTransformAndSurvivesADisable) {
  Rigidbody2D& body = Walker(RigidbodyType2D::Kinematic);
  body.transform().position({0, 0, 2});
  body.velocity({1, 0});
  Frame(0.1);  // five fixed steps
  EXPECT_NEAR(X(body), 0.1f, 1e-4f);
  EXPECT_EQ(body.transform().position().z, 2);  // depth is the game's
  body.enabled(false);
  // The velocity stays readable while disabled and takes effect again on enabling: another 0.1 s
  // at speed 1 takes x from 0.1 to 0.2.
  EXPECT_EQ(body.velocity(), Vector2(1, 0));
  Frame(0.1);
  EXPECT_NEAR(X(body), 0.1f, 1e-4f);  // without its rigid body the object stands still
  body.enabled(true);
  Frame(0.1);
  EXPECT_NEAR(X(body), 0.2f, 1e-4f);
}

TEST_F(Rigidbodies, TheGameCanStillPlaceABodyByItsTransform) {
  Rigidbody2D& body = Walker(RigidbodyType2D::Dynamic);
  body.transform().position({5, 5, 0});
  Frame();
  EXPECT_EQ(body.position(), Vector2(5, 5));
  EXPECT_EQ(physics().OverlapCircleAll({5, 5}, 0.1f, LayerMask::Everything()).size(), 1u);
}

// A collider without a rigid body shares its simulated body with others; one
// that gets a rigid body needs its own, and gives it up again when it loses it.
TEST_F(Rigidbodies, AWallThatGainsAndLosesARigidBodyKeepsItsPlaceAndStillStopsWalkers) {
  BoxCollider2D& wall = Box("wall", {3, 0}, {1, 4});
  wall.transform().rotation(Quaternion::Euler(0, 0, 90));  // lies across x 1..5
  Frame();
  // True only if the wall is the sole collider at the point, so a leftover copy at an old place
  // would also fail the check.
  const auto wallAt = [&](Vector2 point) {
    const std::vector<Collider2D*> found = physics().OverlapCircleAll(point, 0.05f, LayerMask::Everything());
    return found.size() == 1 && found[0] == &wall;
  };
  // Inside only because the wall is turned; upright it would cover x 2.5..3.5.
  EXPECT_TRUE(wallAt({1.2f, 0}));
  Rigidbody2D& body = wall.sceneObject().AddComponent<Rigidbody2D>();
  body.bodyType(RigidbodyType2D::Kinematic);
  body.velocity({0, 1});
  Frame(0.1);
  EXPECT_NEAR(wall.transform().position().y, 0.1f, 1e-4f);
  EXPECT_TRUE(wallAt({1.2f, 0.55f}));
  // An upright wall would cover this point, so this shows that the rotation survived gaining a
  // rigid body.
  EXPECT_FALSE(wallAt({2.6f, 1}));
  body.enabled(false);
  Frame(0.1);
  EXPECT_NEAR(wall.transform().position().y, 0.1f, 1e-4f);
  EXPECT_TRUE(wallAt({1.2f, 0.55f}));
  // Without a rigid body the wall must follow its transform again: it now covers y 4.5..5.5 and
  // must be gone from its former place.
  wall.transform().position({3, 5, 0});
  Frame();
  EXPECT_TRUE(wallAt({4.8f, 5}));
  EXPECT_FALSE(wallAt({1.2f, 0.55f}));

  Rigidbody2D& walker = Walker(RigidbodyType2D::Dynamic);
  walker.transform().position({3, 2.5f, 0});
  // The walker rises from y 2.5 towards 5 and stops at the lower face at 4.5 less its radius of
  // 0.5, which is 4.0.
  for (int step = 0; step < 20; ++step) {
    walker.MovePosition({3, 5});
    Frame();
  }
  EXPECT_NEAR(walker.transform().position().y, 4.0f, 0.02f) << "held back by the wall's lower side";
}

}  // namespace
}  // namespace engine
