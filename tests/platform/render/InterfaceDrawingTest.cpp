/*
 * Builds widgets from JSON templates, lets the UI system lay them out and turn them into a draw
 * list, and checks the pixels that FrameRenderer makes of it. SetUp hands the renderer's font and
 * sprite metrics to the UI system, which ties the two together: the renderer must exist before the
 * first canvas and outlive the last one. Build makes the canvas, a test may then change its
 * widgets, and DrawFrame steps the world and draws.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Template.h"
#include "render/scene/FrameRenderer.h"
#include "tests/platform/render/RenderFixture.h"
#include "ui/UiSystem.h"
#include "ui/UiTypes.h"
#include "ui/widgets/Image.h"
#include "ui/widgets/Text.h"

namespace engine::test {
namespace {

constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kGreen{0, 255, 0, 255};

// Both anchors sit on one point, so sizeDelta is the plain size. The UI's y goes up, hence the
// minus: Rect(20, 20, 100, 20) covers columns 20 to 119 and rows 20 to 39.
nlohmann::json Rect(float x, float y, float width, float height) {
  // From the parent's top-left corner, y down the screen.
  return {{"type", "RectTransform"}, {"anchorMin", {0, 1}}, {"anchorMax", {0, 1}}, {"pivot", {0, 1}},
          {"sizeDelta", {width, height}}, {"anchoredPosition", {x, -y}}};
}

nlohmann::json Node(const std::string& name, nlohmann::json components, nlohmann::json children = nlohmann::json::array()) {
  return {{"name", name}, {"components", components}, {"children", children}};
}

// Gives an array of components, to which a caller can add more. Colour bytes become fractions of
// 1, and the alpha is 1 whatever c holds.
nlohmann::json Painted(nlohmann::json rect, Color32 c) {
  return {rect, {{"type", "Image"}, {"sprite", "Sprites/white"}, {"color", {c.r / 255.0, c.g / 255.0, c.b / 255.0, 1}}}};
}

// The UI toolkit's widgets drawn through its draw list into the surface: a
// canvas of 160 by 160 pixels at scale 1.
class InterfaceDrawing : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    ui::RegisterUiTypes();
    MakeImage("Sprites/white", 4, 4, Color32{255, 255, 255, 255});
    UseResources();
    frame_ = std::make_unique<FrameRenderer>(renderer_);
    auto& interface = world_.Get<ui::UiSystem>();
    interface.fontMetrics(frame_->fontMetrics());
    interface.spriteMetrics(&frame_->spriteMetrics());
    interface.screenSize({kSide, kSide});
  }
  void TearDown() override {
    // The UI goes before the fonts it measured with.
    std::vector<SceneObject*> roots;
    for (SceneObject* object : world_.objects())
      if (object != cameraObject_ && !object->transform().parent()) roots.push_back(object);
    for (SceneObject* root : roots) world_.DestroyImmediate(*root);
    // Must come before the base tear-down, which destroys the SDL renderer that this one draws
    // with.
    frame_.reset();
    RenderFixture::TearDown();
  }
  SceneObject& Build(nlohmann::json children) {
    nlohmann::json canvas = {{"type", "Template"}, {"name", "Canvas"},
                             {"components", {Rect(0, 0, kSide, kSide), {{"type", "Canvas"}}}}, {"children", children}};
    // Kept in a member, so the template stays alive after Build returns.
    prototype_ = Template::Parse(canvas, "test");
    return world_.Instantiate(*prototype_);
  }
  void DrawFrame() {
    world_.Step();
    frame_->Draw(world_, &world_.Get<ui::UiSystem>().BuildDrawList());
    SDL_RenderFlush(renderer_);
  }

  std::unique_ptr<FrameRenderer> frame_;
  std::unique_ptr<Template> prototype_;
};

TEST_F(InterfaceDrawing, AFilledImageShowsItsShareFromItsOrigin) {
  SceneObject& canvas = Build({Node("Bar", Painted(Rect(20, 20, 100, 20), kBlue))});
  auto* bar = canvas.transform().Find("Bar")->sceneObject().GetComponent<ui::Image>();
  bar->type = ui::ImageType::Filled;
  bar->fillMethod = ui::FillMethod::Horizontal;
  // A quarter of 100 pixels is 25, so the fill runs from column 20 up to 45: pixel 44 is blue and
  // pixel 46 is not.
  bar->fillAmount = 0.25f;
  DrawFrame();
  EXPECT_EQ(Pixel(21, 30), kBlue);
  EXPECT_EQ(Pixel(44, 30), kBlue);
  EXPECT_EQ(Pixel(46, 30), kBackground) << "three quarters left unfilled";
  EXPECT_EQ(Pixel(30, 19), kBackground);
  EXPECT_EQ(Pixel(30, 40), kBackground);
}

TEST_F(InterfaceDrawing, ARowOfAScrollViewIsMaskedByItsViewport) {
  nlohmann::json viewport = Painted(Rect(20, 60, 100, 30), kGreen);
  viewport.push_back({{"type", "Mask"}});
  // The row is placed from the viewport's top: 60 + 20 = 80. It would reach down to row 99, but
  // the viewport ends after row 89 and the mask cuts the rest.
  Build({Node("Viewport", viewport, {Node("Row", Painted(Rect(0, 20, 100, 20), kBlue))})});
  DrawFrame();
  EXPECT_EQ(Pixel(50, 70), kGreen);
  EXPECT_EQ(Pixel(50, 85), kBlue);
  EXPECT_EQ(Pixel(50, 89), kBlue);
  EXPECT_EQ(Pixel(50, 91), kBackground) << "below the viewport";
  EXPECT_EQ(Pixel(50, 99), kBackground);
}

TEST_F(InterfaceDrawing, ATextLabelIsSetInItsRectangle) {
  nlohmann::json text = {Rect(30, 100, 80, 30),
                         {{"type", "Text"}, {"text", "<b>Hi</b> there"}, {"fontSize", 14}, {"alignment", "MiddleLeft"}}};
  Build({Node("Label", text)});
  DrawFrame();
  Ink ink = FindInk([](Color32 c) { return c.r > 128; });
  // Asks for a fair amount of ink, so that a stray dot does not pass for the label.
  ASSERT_GT(ink.count, 20);
  EXPECT_GE(ink.left, 30);
  EXPECT_LE(ink.right, 110);
  EXPECT_GE(ink.top, 100);
  EXPECT_LE(ink.bottom, 130);
  // The middle of rows 100 to 130 is 115. The slack of 4 is there because the ink of these letters
  // need not be centred within their line.
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 115, 4) << "centred down the rectangle";
}

}  // namespace
}  // namespace engine::test
