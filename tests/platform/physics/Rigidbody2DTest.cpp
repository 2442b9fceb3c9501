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
  Box("wall", {3, 0}, {1, 4});
  const struct {
    RigidbodyType2D type;
    float expectedX;
  } cases[] = {{RigidbodyType2D::Dynamic, 2.0f}, {RigidbodyType2D::Kinematic, 3.0f}, {RigidbodyType2D::Static, 3.0f}};
  for (const auto& c : cases) {
    Rigidbody2D& body = Walker(c.type);
    for (int step = 0; step < 20; ++step) {
      body.MovePosition({3, 0});
      Frame();
    }
    EXPECT_NEAR(X(body), c.expectedX, 0.02f) << static_cast<int>(c.type);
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

}  // namespace
}  // namespace engine
