/*
 * Puts lines, circles, lights and particles into the fixture's world and checks the pixels they
 * leave. Tests change a component's fields between calls of Draw, and each call must show the new
 * values. World positions turn into pixels at 16 a unit from (80, 80), with y going up. The
 * particle test draws nothing: it advances the emitter by hand and looks at its count and its
 * mesh.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFieldReader.h"
#include "engine/presentation/SpriteRenderer.h"
#include "render/drawables/CircleDrawable.h"
#include "render/drawables/Light2D.h"
#include "render/drawables/LineRenderer.h"
#include "render/drawables/ParticleEmitter.h"
#include "tests/platform/render/RenderFixture.h"

namespace engine::test {
namespace {

class Drawables : public RenderFixture {
 protected:
  template <class T>
  T& Add(Vector3 at = {}) {
    // The world owns the new object, so the returned reference is good for as long as that object
    // lives.
    SceneObject& object = world_.CreateObject("drawable");
    object.transform().position(at);
    return object.AddComponent<T>();
  }
};

TEST_F(Drawables, ALineRunsBetweenItsPointsTintedByItsMaterial) {
  UseResources();
  auto& line = Add<LineRenderer>();
  // One unit up is row 80 - 16 = 64, and two units to either side are columns 48 and 112. Column
  // 120 is therefore past the end, and row 70 is below the four-pixel line.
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
  // 1.75 * 16 = 28 pixels, a quarter of a unit inside the radius and so on the band.
  EXPECT_EQ(Pixel(80 + 28, 80), (Color32{0, 255, 0, 255})) << "1.75 units out";
  ring.filled = true;
  Draw();
  EXPECT_EQ(Pixel(80, 80), (Color32{0, 255, 0, 255}));
  ring.radius = NAN;
  Draw();
  EXPECT_EQ(Pixel(80, 80), kBackground);
}

TEST_F(Drawables, ALightBrightensWhatLiesUnderItAndFadesToNothingAtItsRange) {
  MakeImage("Sprites/grey", 160, 160, Color32{100, 100, 100, 255});
  UseResources();
  SceneObject& ground = world_.CreateObject("ground");
  auto& sprite = ground.AddComponent<SpriteRenderer>();
  // 160 pixels at 16 a unit make 10 units, so the grey fills the whole view, and the order of -1
  // keeps it beneath the light.
  sprite.sprite = Resources::Load<Sprite>("Sprites/grey");
  sprite.sortingOrder = -1;
  auto& light = Add<Light2D>();
  light.color = {1, 0.5f, 0, 1};
  light.intensity = 0.5f;
  light.range = 4;  // 64 pixels
  Draw();
  const Color32 centre = Pixel(80, 80);
  // Red 100 * (1 + 0.5 * 1) = 150, green 100 * (1 + 0.5 * 0.5) = 125, and blue stays 100. At half
  // the range the gain is halved: 125 and about 112.
  EXPECT_TRUE(Near(centre, {150, 125, 100, 255}, 3)) << centre << ": the grey times (1 + half the colour)";
  const Color32 halfway = Pixel(80 + 32, 80);
  EXPECT_TRUE(Near(halfway, {125, 112, 100, 255}, 4)) << halfway << ": half of that half-way out";
  EXPECT_LT(Pixel(80, 80 - 48).r, halfway.r) << "it keeps fading";
  EXPECT_EQ(Pixel(80 + 70, 80), (Color32{100, 100, 100, 255})) << "beyond its range";
  light.sceneObject().SetActive(false);
  Draw();
  EXPECT_EQ(Pixel(80, 80), (Color32{100, 100, 100, 255})) << "switched off";
  light.sceneObject().SetActive(true);

  // The next drawable in the frame covers again.
  auto& disc = Add<CircleDrawable>({0, 0, 0});
  disc.radius = 1;
  disc.color = {0, 0, 1, 1};
  Draw();
  // If the light's way of blending were still in force, the lit grey would show through the disc.
  EXPECT_EQ(Pixel(80, 80), (Color32{0, 0, 255, 255}));
  // Takes the disc out of the way, so that the loop reads the ground again.
  disc.radius = 0;

  // The first pair is spelled out because the list's type is deduced from it; the bare braces then
  // convert to that type.
  for (auto [intensity, range] : {std::pair{0.0f, 4.0f}, {NAN, 4.0f}, {0.5f, 0.0f}, {0.5f, NAN}, {0.5f, -1.0f}}) {
    SCOPED_TRACE(range);
    light.intensity = intensity;
    light.range = range;
    Draw();
    EXPECT_EQ(Pixel(80, 80), (Color32{100, 100, 100, 255})) << "nothing to light with, nothing drawn";
  }
}

TEST_F(Drawables, ParticlesComeAtTheirRateAndFadeOverTheirLife) {
  auto& emitter = Add<ParticleEmitter>();
  emitter.rate = 10;
  emitter.lifetime = 1;
  emitter.maxParticles = 5;
  emitter.Simulate(0.25f);
  // 10 * 0.25 = 2.5, and a half particle is not counted. By 0.75 seconds 7 would be due, but the
  // limit holds them at 5.
  EXPECT_EQ(emitter.particleCount(), 2);
  emitter.Simulate(0.5f);
  EXPECT_EQ(emitter.particleCount(), 5) << "no more than the most";
  emitter.emitting = false;
  emitter.Simulate(0.9f);
  EXPECT_LT(emitter.particleCount(), 5) << "the first ones lived out their second";
  // A step of NaN must not spoil the ages, or the normal step after it could not end the remaining
  // particles.
  emitter.Simulate(NAN);
  emitter.Simulate(1);
  EXPECT_EQ(emitter.particleCount(), 0);

  // Colour over life: half-way from white to clear.
  emitter.emitting = true;
  emitter.rate = 1;
  // One second at rate 1 gives a single particle, hence four vertices. With emitting off, the next
  // half second just ages it, to an alpha of 255 * 0.5, about 128.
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
