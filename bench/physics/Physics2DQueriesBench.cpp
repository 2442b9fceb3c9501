// Area and ray queries on a 200 x 200 world with 2,000 colliders, the size of a
// busy scene: what skills, pick-ups and line-of-sight tests cost per call.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>

#include "engine/scene/World.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/Physics2D.h"
#include "physics/Physics2DWorld.h"

namespace {

using engine::Vector2;

constexpr float kWorldSize = 200;
constexpr int kColliders = 2000;

// A world of boxes (a quarter of them static scenery), circles and trigger zones.
class Scene {
 public:
  Scene() {
    engine::World::Scope scope(world_);
    // A fixed seed, so that repeated runs of one build query the same layout.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(0, kWorldSize);
    for (int i = 0; i < kColliders; ++i) {
      engine::SceneObject& object = world_.CreateObject("collider" + std::to_string(i));
      object.transform().position({coordinate(random), coordinate(random)});
      // Indices divisible by 3 become boxes, 667 of the 2,000; those also divisible by 4 are
      // static, 167 of them. Index 12 is a static box, 15 a movable one.
      if (i % 3 == 0) {
        object.isStatic(i % 4 == 0);
        object.AddComponent<engine::BoxCollider2D>().size({1.5f, 1});
      } else {
        auto& circle = object.AddComponent<engine::CircleCollider2D>();
        // Reached only when the index is not divisible by 3: 11 becomes a trigger of radius 3,
        // while 21 is already a box. That leaves 134 triggers.
        circle.isTrigger(i % 10 == 1);
        circle.radius(i % 10 == 1 ? 3.0f : 0.4f);
      }
    }
    // Stepped once after everything is placed, before the first query.
    clock_.Advance(0.02);
    world_.Step();
  }
  engine::World& world() { return world_; }
  // Advances the scene's own generator, so the points a benchmark gets depend on how many were
  // drawn before it.
  Vector2 RandomPoint() { return {coordinate_(random_), coordinate_(random_)}; }

 private:
  // Declared before world_, whose initialiser takes it: members are built in this order and
  // destroyed in reverse.
  engine::ManualClock clock_;
  engine::World world_{"bench", clock_};
  std::mt19937 random_{11};
  std::uniform_real_distribution<float> coordinate_{0, kWorldSize};
};

// Built on the first call and then shared, so that repeated runs of the benchmark functions do not
// pay for 2,000 colliders again.
Scene& SharedScene() {
  static Scene scene;
  return scene;
}

void BM_OverlapCircleNonAlloc(benchmark::State& state) {
  Scene& scene = SharedScene();
  engine::World::Scope scope(scene.world());
  float radius = static_cast<float>(state.range(0));
  // Room for five times the colliders in the scene.
  static std::array<engine::Collider2D*, 10000> buffer;
  for (auto _ : state)
    benchmark::DoNotOptimize(engine::Physics2D::OverlapCircleNonAlloc(scene.RandomPoint(), radius, buffer));
  state.SetItemsProcessed(state.iterations());
}
// At radius 15 the circle covers about 707 of 40,000 square units, so some 35 collider centres lie
// inside; at radius 1, mostly none.
BENCHMARK(BM_OverlapCircleNonAlloc)->Arg(1)->Arg(5)->Arg(15);

void BM_OverlapBoxNonAlloc(benchmark::State& state) {
  Scene& scene = SharedScene();
  engine::World::Scope scope(scene.world());
  static std::array<engine::Collider2D*, 10000> buffer;
  for (auto _ : state)
    benchmark::DoNotOptimize(engine::Physics2D::OverlapBoxNonAlloc(scene.RandomPoint(), {5.5f, 5.5f}, 0, buffer));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OverlapBoxNonAlloc);

// The line-of-sight test of an area skill: a 10-unit ray into 250 hits.
void BM_RaycastNonAlloc(benchmark::State& state) {
  Scene& scene = SharedScene();
  engine::World::Scope scope(scene.world());
  static std::array<engine::RaycastHit2D, 250> hits;
  for (auto _ : state) {
    // Only the start varies. Near the right or upper edge, part of the ray runs outside the
    // populated square.
    Vector2 from = scene.RandomPoint();
    benchmark::DoNotOptimize(engine::Physics2D::RaycastNonAlloc(from, {1, 0.5f}, hits, 10));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastNonAlloc);

void BM_GetRayIntersection(benchmark::State& state) {
  Scene& scene = SharedScene();
  engine::World::Scope scope(scene.world());
  for (auto _ : state) {
    Vector2 at = scene.RandomPoint();
    // Starts at z -10 and points along +z, so it crosses the plane z = 0 exactly at the drawn
    // point.
    benchmark::DoNotOptimize(engine::Physics2D::GetRayIntersection(engine::Ray({at.x, at.y, -10}, {0, 0, 1})));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetRayIntersection);

// One fixed step of the whole scene: transforms in, simulation, trigger contacts.
void BM_FixedStep(benchmark::State& state) {
  Scene& scene = SharedScene();
  engine::World::Scope scope(scene.world());
  auto& physics = scene.world().Get<engine::Physics2DWorld>();
  // Steps physics directly, without advancing the clock or running the rest of the world's step.
  // Each iteration continues from the state the last one left.
  for (auto _ : state) physics.FixedStep();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FixedStep);

}  // namespace
