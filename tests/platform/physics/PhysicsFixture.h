/*
 * Gives physics tests a world whose time moves only when a test calls Frame, plus short helpers
 * that create named objects with colliders.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/World.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/Physics2DWorld.h"

namespace engine {

// A world under a test's clock, current while the test runs, with helpers that
// place colliders.
class PhysicsTest : public ::testing::Test {
 protected:
  // Advances the clock before stepping, so the step sees the new time; the default is one fixed
  // step.
  void Frame(double seconds = 0.02) {
    clock.Advance(seconds);
    world.Step();
  }
  SceneObject& Place(const std::string& name, Vector2 position, Transform* parent = nullptr) {
    SceneObject& object = world.CreateObject(name, parent);
    // Sets the world position after parenting, so a child's coordinates are not relative to its
    // parent.
    object.transform().position(position);
    return object;
  }
  BoxCollider2D& Box(const std::string& name, Vector2 position, Vector2 size = {1, 1}) {
    BoxCollider2D& box = Place(name, position).AddComponent<BoxCollider2D>();
    box.size(size);
    return box;
  }
  CircleCollider2D& Circle(const std::string& name, Vector2 position, float radius = 0.5f) {
    CircleCollider2D& circle = Place(name, position).AddComponent<CircleCollider2D>();
    circle.radius(radius);
    return circle;
  }
  Physics2DWorld& physics() { return world.Get<Physics2DWorld>(); }

  // Declaration order matters: the world uses the clock and the scope uses the world, and
  // destruction runs in reverse.
  ManualClock clock;
  World world{"physics", clock};
  World::Scope scope{world};
};

}  // namespace engine
