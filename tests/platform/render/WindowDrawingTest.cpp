#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/Template.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/presentation/TextLabel.h"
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

}  // namespace
}  // namespace engine::test
