/*
 * Fills UI draw lists by hand, draws them through a FrameRenderer into the fixture's surface and
 * reads single pixels back. Each test opens a layer before it adds quads or glyphs, and the layer
 * decides whether coordinates are screen pixels or world units. Images and asset files are written
 * before UseResources, and loaded after it. Edges are checked with a pixel on either side, so an
 * error of a pixel or two shows up.
 */
#include <gtest/gtest.h>

#include "engine/presentation/SpriteRenderer.h"
#include "render/camera/RenderTexture.h"
#include "render/scene/FrameRenderer.h"
#include "tests/platform/render/RenderFixture.h"
#include "ui/DrawList.h"

namespace engine::test {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

// The UI's lists drawn by hand-made commands: screen layers in pixels, top-left origin.
class DrawListDrawing : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    camera_->sceneObject().tag("MainCamera");
  }
  // Corners run from the top left by way of the top right, with uvMax at the corner opposite (0,
  // 0). A uvMax of {0.25, 1} therefore samples the left quarter of the image at full height.
  static void Quad(ui::DrawList& list, const ui::DrawTexture& texture, float left, float top, float right, float bottom,
                   Vector2 uvMax = {1, 1}, const ui::DrawClip& clip = {}, Color32 color = kWhite) {
    const ui::DrawVertex corners[4] = {{{left, top}, color, {0, 0}},
                                       {{right, top}, color, {uvMax.x, 0}},
                                       {{right, bottom}, color, {uvMax.x, uvMax.y}},
                                       {{left, bottom}, color, {0, uvMax.y}}};
    list.AddQuad(texture, clip, corners);
  }
  void Draw(const ui::DrawList& list) {
    FrameRenderer frame(renderer_);
    frame.Draw(world_, &list);
    // SDL may hold draw commands back in a queue; without the flush Pixel could read the surface
    // before they are carried out.
    SDL_RenderFlush(renderer_);
  }
};

TEST_F(DrawListDrawing, ImagesSampleTheirSpriteFrames) {
  // Left quarter red, the rest blue: an image filled horizontally to 0.25 shows only red.
  MakeImage("Sprites/bar", 16, 4, [](int x, int) { return x < 4 ? kRed : kBlue; });
  UseResources();
  const Sprite* bar = Resources::Load<Sprite>("Sprites/bar");
  ui::DrawList list;
  list.BeginLayer(ui::LayerSpace::Screen, 0);
  // The right edge lies at 20 + 25 = 45, so pixel 44 is inside the image and pixel 46 outside.
  Quad(list, {bar, {}}, 20, 20, 20 + 100 * 0.25f, 40, {0.25f, 1});
  Draw(list);
  EXPECT_EQ(Pixel(21, 30), kRed);
  EXPECT_EQ(Pixel(44, 30), kRed);
  EXPECT_EQ(Pixel(46, 30), kBackground) << "the unfilled three quarters";
  EXPECT_EQ(Pixel(30, 41), kBackground);
}

TEST_F(DrawListDrawing, ARowOfAScrollViewIsCutAtItsViewport) {
  UseResources();
  ui::DrawList list;
  list.BeginLayer(ui::LayerSpace::Screen, 0);
  // Left, top, width and height: rows 50 to 89 are open. The quad covers rows 80 to 99, so 89 is
  // its last visible row and 90 the first one cut.
  ui::DrawClip viewport{true, 10, 50, 100, 40};
  Quad(list, {}, 10, 80, 110, 100, {1, 1}, viewport, kBlue);  // half of it below the viewport
  Draw(list);
  EXPECT_EQ(Pixel(50, 85), kBlue);
  EXPECT_EQ(Pixel(50, 89), kBlue);
  EXPECT_EQ(Pixel(50, 90), kBackground);
  EXPECT_EQ(Pixel(50, 99), kBackground);
}

TEST_F(DrawListDrawing, GlyphRunsSitOnTheirBaseline) {
  UseResources();
  ui::DrawList list;
  list.BeginLayer(ui::LayerSpace::Screen, 0);
  ui::FontFace face{"", 16, ui::FontStyle::Normal};
  list.AddGlyph(face, 1, kWhite, {}, {U'H', {50, 100}});
  Draw(list);
  // The threshold passes over the faint pixels that smoothing leaves at the edges of a letter.
  Ink ink = FindInk([](Color32 c) { return c.r > 128; });
  ASSERT_GT(ink.count, 0) << "nothing drawn";
  EXPECT_GE(ink.left, 50);
  EXPECT_LE(ink.right, 62);
  // Pixel rows count downwards and an H has nothing below its baseline, so its ink must end by row
  // 100.
  EXPECT_LE(ink.bottom, 100) << "above the baseline";
  EXPECT_GE(ink.top, 86) << "a capital of a 16-pixel font";
}

TEST_F(DrawListDrawing, AnImageShowsWhatASecondCameraSees) {
  MakeImage("Sprites/red", 16, 16, kRed);
  WriteFile("Map.json", R"({"type": "RenderTexture", "width": 32, "height": 32})");
  UseResources();
  SceneObject& object = world_.CreateObject("sprite");
  object.AddComponent<SpriteRenderer>().sprite = Resources::Load<Sprite>("Sprites/red");
  // The main camera sees 5 units each way from the origin, so red in the result can only have come
  // by way of the second camera.
  object.transform().position({50, 50, 0});  // out of the main camera's sight
  SceneObject& second = world_.CreateObject("minimap");
  second.transform().position({50, 50, 0});
  auto& minimap = second.AddComponent<Camera>();
  minimap.targetTexture = Resources::Load<RenderTexture>("Map");
  // Half the height of the view: 2 units over 32 pixels make 16 pixels a unit. The one-unit sprite
  // fills the middle 16, screen pixels 108 to 123, with the green background around it.
  minimap.orthographicSize = 1;
  minimap.backgroundColor = Color::green();
  ui::DrawList list;
  list.BeginLayer(ui::LayerSpace::Screen, 0);
  Quad(list, {nullptr, "Map"}, 100, 100, 132, 132);
  Quad(list, {nullptr, "No such map"}, 0, 0, 32, 32);
  Draw(list);
  EXPECT_EQ(Pixel(116, 116), kRed);
  EXPECT_EQ(Pixel(102, 102), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(Pixel(16, 16), kBackground) << "no camera draws into it";
}

TEST_F(DrawListDrawing, WorldLayersFollowTheMainCamera) {
  UseResources();
  ui::DrawList list;
  list.BeginLayer(ui::LayerSpace::World, 0);
  Quad(list, {}, 1, 1, 2, 0, {1, 1}, {}, kBlue);  // world units, y up: one unit right and up of the origin
  Draw(list);
  // With the origin at (80, 80) and 16 pixels a unit, the quad covers columns 96 to 111 and rows
  // 64 to 79.
  EXPECT_EQ(Pixel(100, 70), kBlue);
  EXPECT_EQ(Pixel(80, 80), kBackground);
}

TEST_F(DrawListDrawing, BrokenCommandsDrawNothing) {
  UseResources();
  ui::DrawList list;
  list.BeginLayer(ui::LayerSpace::Screen, 0);
  Quad(list, {}, NAN, 0, 50, 50, {1, 1}, {}, kBlue);
  // A clip of zero width lets nothing through; it must not be taken for no clip at all.
  Quad(list, {}, 0, 60, 50, 110, {1, 1}, ui::DrawClip{true, 0, 60, 0, 50}, kBlue);
  Quad(list, {}, 0, 120, 50, 150, {1, 1}, ui::DrawClip{true, NAN, 0, 10, 10}, kBlue);
  ui::FontFace face{"Fonts/missing.ttf", 16, ui::FontStyle::Bold};
  list.AddGlyph(face, 1, kWhite, {}, {U'x', {NAN, 10}});
  list.AddGlyph(face, NAN, kWhite, {}, {U'x', {10, 10}});
  Draw(list);
  // Counts every pixel that differs from the background, so a stray mark anywhere on the surface
  // fails the test.
  EXPECT_EQ(FindInk([](Color32 c) { return c != kBackground; }).count, 0);
}

}  // namespace
}  // namespace engine::test
