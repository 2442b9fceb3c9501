#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFieldReader.h"
#include "render/drawables/CircleDrawable.h"
#include "render/drawables/LineRenderer.h"
#include "render/drawables/ParticleEmitter.h"
#include "tests/platform/render/RenderFixture.h"

namespace engine::test {
namespace {

class Drawables : public RenderFixture {
 protected:
  template <class T>
  T& Add(Vector3 at = {}) {
    SceneObject& object = world_.CreateObject("drawable");
    object.transform().position(at);
    return object.AddComponent<T>();
  }
};

TEST_F(Drawables, ALineRunsBetweenItsPointsTintedByItsMaterial) {
  UseResources();
  auto& line = Add<LineRenderer>();
  line.positions = {{-2, 1, 0}, {2, 1, 0}};
  line.startWidth = line.endWidth = 0.25f;  // four pixels
  nlohmann::json material = {{"properties", {"_Color"}}, {"colors", {{{"name", "_Color"}, {"value", {0, 0, 1, 1}}}}}};
  JsonFieldReader reader(material, "test");
  line.material.Fields(reader);
  Draw();
  EXPECT_EQ(Pixel(60, 64), (Color32{0, 0, 255, 255})) << "one unit up, on the line";
  EXPECT_EQ(Pixel(100, 64), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(Pixel(60, 70), kBackground);
  EXPECT_EQ(Pixel(120, 64), kBackground) << "past its end";
  line.positionCount(1);
  Draw();
  EXPECT_EQ(Pixel(60, 64), kBackground) << "one point draws nothing";
}

TEST_F(Drawables, ARingLeavesItsMiddleOpen) {
  UseResources();
  auto& ring = Add<CircleDrawable>();
  ring.radius = 2;
  ring.filled = false;
  ring.width = 0.5f;
  ring.color = Color::green();
  Draw();
  EXPECT_EQ(Pixel(80, 80), kBackground);
  EXPECT_EQ(Pixel(80 + 28, 80), (Color32{0, 255, 0, 255})) << "1.75 units out";
  ring.filled = true;
  Draw();
  EXPECT_EQ(Pixel(80, 80), (Color32{0, 255, 0, 255}));
  ring.radius = NAN;
  Draw();
  EXPECT_EQ(Pixel(80, 80), kBackground);
}

TEST_F(Drawables, ParticlesComeAtTheirRateAndFadeOverTheirLife) {
  auto& emitter = Add<ParticleEmitter>();
  emitter.rate = 10;
  emitter.lifetime = 1;
  emitter.maxParticles = 5;
  emitter.Simulate(0.25f);
  EXPECT_EQ(emitter.particleCount(), 2);
  emitter.Simulate(0.5f);
  EXPECT_EQ(emitter.particleCount(), 5) << "no more than the most";
  emitter.emitting = false;
  emitter.Simulate(0.9f);
  EXPECT_LT(emitter.particleCount(), 5) << "the first ones lived out their second";
  emitter.Simulate(NAN);
  emitter.Simulate(1);
  EXPECT_EQ(emitter.particleCount(), 0);

  // Colour over life: half-way from white to clear.
  emitter.emitting = true;
  emitter.rate = 1;
  emitter.Simulate(1.0f);
  emitter.emitting = false;
  emitter.Simulate(0.5f);
  Mesh2D mesh;
  emitter.BuildMesh(mesh);
  ASSERT_EQ(mesh.vertices.size(), 4u);
  EXPECT_NEAR(mesh.vertices[0].color.a, 128, 1);
}

}  // namespace
}  // namespace engine::test
