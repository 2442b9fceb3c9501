#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <random>

#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/Template.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/presentation/TextLabel.h"
#include "engine/scene/Transform.h"
#include "render/drawables/LineRenderer.h"
#include "render/drawables/Mesh2D.h"
#include "render/drawables/ParticleEmitter.h"
#include "render/scene/ViewTransform.h"
#include "render/scene/FrameRenderer.h"
#include "render/sprites/SpriteSheet.h"
#include "tests/platform/render/OffscreenWindow.h"
#include "tests/platform/render/RenderFixture.h"

namespace engine::test {
namespace {

// A frame drawn into an offscreen window, where sprites and labels are blended
// straight into the window's surface, against the same frame drawn by SDL
// alone into a surface of the same kind: the colours must agree everywhere.
class WindowDrawing : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (!window_.Open(kSide, kSide)) GTEST_SKIP() << "the window's surface is not XRGB";
  }

  OffscreenWindow window_;
};

TEST_F(WindowDrawing, DrawsWhatTheRendererDrawsAlone) {
  // Alphas from clear to opaque across, a clear margin around.
  MakeImage("Sprites/fade", 16, 16, [](int x, int y) {
    const bool inside = x >= 2 && x <= 13 && y >= 3 && y <= 12;
    return Color32{static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(255 - y * 12), 90,
                   static_cast<std::uint8_t>(inside ? x * 23 % 256 : 0)};
  });
  MakeImage("Sprites/solid", 16, 16, Color32{40, 200, 90, 255});
  UseResources();
  Place("solid", {-3, 2}, 0);
  Place("fade", {-2.5f, 1.5f}, 1);
  Place("fade", {1, -1}, 2).color = {1, 0.5f, 0.25f, 1};
  Place("fade", {1.5f, 2}, 3).color = {1, 1, 1, 0.4f};
  SpriteRenderer& grown = Place("fade", {-1, -3}, 4);
  grown.transform().localScale({1.7f, 1.3f, 1});
  SpriteRenderer& flashed = Place("solid", {3, -3}, 5);
  nlohmann::json masked = {{"properties", {"_MaskColor", "_MaskAmount"}}};
  JsonFieldReader reader(masked, "test");
  flashed.material.Fields(reader);
  flashed.material.SetColor("_MaskColor", Color::white());
  flashed.material.SetFloat("_MaskAmount", 0.5f);
  Place("fade", {-4.8f, -4.5f}, 6);  // half off the left and bottom
  const auto label = [&](const char* text, Vector3 at, Color colour) {
    auto& made = world_.CreateObject("label").AddComponent<TextLabel>();
    made.transform().position(at);
    made.text = text;
    made.color = colour;
    return &made;
  };
  label("<color=red>Aria</color> Lv 12", {0, 3.5f}, Color::white());
  label("-27", {2, 0}, {1, 1, 0, 0.6f});
  label("Bren", {-1, -1.5f}, Color::white());
  auto outlined = Template::Parse(nlohmann::json::parse(R"({"type": "Template", "components": [
      {"type": "TextLabel", "text": "Oak", "material": {"properties": ["_UnderlayColor"]}}]})"), "outlined");
  world_.Instantiate(*outlined, {-2, 0.5f, 0}).GetComponent<TextLabel>()->material.SetColor("_UnderlayColor",
                                                                                             Color::black());
  FrameRenderer window(window_.screen), alone(window_.alone);
  for (int frame = 0; frame < 2; ++frame) {  // made, then drawn from what was kept
    window.Draw(world_);
    alone.Draw(world_);
    EXPECT_EQ(window_.Differences(), 0) << "frame " << frame;
  }
}

// Meshes drawn straight into the window among the copies: upright rectangles
// of one colour each (what particles are) at every fraction of a pixel and
// size, part off the window, over one another and over band edges; and meshes
// of another kind, left to SDL, in their place in the order.
TEST_F(WindowDrawing, MeshesDrawAsTheRendererDrawsThemAlone) {
  std::mt19937 dice(7);
  std::uniform_real_distribution<float> at(-5.6f, 5.6f), side(0.004f, 0.3f);
  std::uniform_int_distribution<int> byte(0, 255);
  const auto colour = [&] {
    const int alpha = byte(dice);
    return Color32{static_cast<std::uint8_t>(byte(dice)), static_cast<std::uint8_t>(byte(dice)),
                   static_cast<std::uint8_t>(byte(dice)), static_cast<std::uint8_t>(alpha < 40 ? 0 : alpha > 215 ? 255 : alpha)};
  };
  const auto rectangles = [&](int count) {
    Mesh2D mesh;
    for (int i = 0; i < count; ++i) {
      const Vector2 corner{at(dice), at(dice)};
      const float width = side(dice) * (i % 3 ? 1 : 8), height = i % 2 ? width : side(dice) * 8;
      mesh.AddQuad(corner + Vector2{0, height}, corner + Vector2{width, height}, corner + Vector2{width, 0}, corner,
                   colour());
    }
    return mesh;
  };
  std::vector<Mesh2D> meshes;
  for (int i = 0; i < 40; ++i) meshes.push_back(rectangles(1 + i % 12));
  Mesh2D turned;  // a square on its corner
  turned.AddQuad({0, 1}, {1, 0}, {0, -1}, {-1, 0}, {200, 40, 40, 160});
  Mesh2D blended = rectangles(3);  // one corner of another colour: not a rectangle of one colour
  blended.vertices[9].color = {0, 255, 0, 90};
  Mesh2D light = rectangles(2);
  light.light = true;
  meshes.insert(meshes.begin() + 13, turned);
  meshes.insert(meshes.begin() + 26, blended);
  meshes.insert(meshes.begin() + 39, light);
  RenderContext window(window_.screen), alone(window_.alone);
  const ViewTransform view = ViewTransform::Of(*camera_);
  for (RenderContext* context : {&window, &alone}) {
    context->BeginCamera(*camera_);
    for (const Mesh2D& mesh : meshes) context->DrawMesh(mesh, view);
    context->EndCamera();
  }
  EXPECT_EQ(window_.Differences(), 0);
}

// A frame of sprites, particles, a line and a turned sprite over one another:
// what is kept for the bands is drawn in its place among what SDL draws.
TEST_F(WindowDrawing, KeptDrawingKeepsItsPlaceAmongWhatTheRendererDraws) {
  MakeImage("Sprites/solid", 16, 16, Color32{40, 200, 90, 255});
  MakeImage("Sprites/glass", 16, 40, Color32{90, 60, 220, 120});
  UseResources();
  Place("glass", {-2, 0}, 0).transform().localScale({3, 2.5f, 1});  // over every band
  const auto particles = [&](Vector3 where, int order) {
    SceneObject& object = world_.CreateObject("sparkle");
    object.transform().position(where);
    auto& emitter = object.AddComponent<ParticleEmitter>();
    emitter.sortingOrder = order;
    emitter.rate = 40;
    emitter.speed = 2;
    emitter.size = 0.3f;
    emitter.startColor = {1, 0.8f, 0.2f, 1};
    emitter.Simulate(0.5f);
  };
  particles({-2, 1.9f, 0}, 1);
  Place("solid", {-2, 2, 0}, 2);  // over the first particles
  auto& line = world_.CreateObject("line").AddComponent<LineRenderer>();
  line.positions = {{-4, -3, 0}, {4, 3, 0}};
  line.startWidth = line.endWidth = 0.5f;
  line.startColor = line.endColor = {1, 1, 1, 0.5f};
  line.sortingOrder = 3;
  particles({1, -1, 0}, 4);  // over the line
  Place("solid", {1.2f, -0.8f, 0}, 5).transform().rotation(Quaternion::Euler(0, 0, 30));
  Place("glass", {1, -1, 0}, 6);  // over the turned one
  FrameRenderer window(window_.screen), alone(window_.alone);
  window.Draw(world_);
  alone.Draw(world_);
  EXPECT_EQ(window_.Differences(), 0);
}

}  // namespace
}  // namespace engine::test
