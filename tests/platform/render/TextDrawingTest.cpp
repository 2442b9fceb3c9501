/*
 * Draws text labels through FrameRenderer and checks the result in two ways: by the pixels that
 * land in the fixture's surface, and by the counters of layouts built and pictures composed. A
 * test puts labels into the world, lets a frame draw it, flushes the renderer and only then looks
 * at the pixels. Several tests change a label between draws of one FrameRenderer, because what it
 * keeps from earlier frames must follow the change. The last test feeds it a missing font folder
 * and extreme labels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Template.h"
#include "engine/presentation/TextLabel.h"
#include "engine/scene/World.h"
#include "engine/runtime/Log.h"
#include "render/scene/FrameRenderer.h"
#include "tests/platform/render/RenderFixture.h"

namespace engine::test {
namespace {

class TextDrawing : public RenderFixture {
 protected:
  // The returned reference is to the component in the world, so a test can go on changing the
  // label between frames.
  TextLabel& Label(const std::string& text, Vector3 at, float size = 1) {
    SceneObject& object = world_.CreateObject("label");
    object.transform().position(at);
    auto& label = object.AddComponent<TextLabel>();
    label.text = text;
    label.fontSize = size;
    return label;
  }
  // "HH" at pixel (96, 96), whose material takes an underlay colour.
  TextLabel& OutlinableLabel() {
    // The property is declared without a value, so the label starts with no outline until a test
    // sets the colour. A second call would replace the template held from the first.
    outlinable_ = Template::Parse(nlohmann::json::parse(R"({"type": "Template", "components": [
        {"type": "TextLabel", "text": "HH", "material": {"properties": ["_UnderlayColor"]}}]})"),
                                  "outlinable");
    return *world_.Instantiate(*outlinable_, {1, -1, 0}).GetComponent<TextLabel>();
  }
  struct Step {
    const char* what;
    // Changes add up: each runs on the world as the steps before it left it.
    std::function<void()> change;
  };
  // After each change, a kept frame draws what a new one draws; `after` checks
  // more once the kept one is drawn.
  void ExpectKeptFramesFollow(const std::vector<Step>& steps, const std::function<void(const Step&)>& after = {}) {
    // Both frames draw into the same surface, so each picture starts from a cleared one and is
    // copied out before the next overwrites it. The flush comes before the read because SDL may
    // still be holding queued draw commands. The pitch is in bytes, hence the division by 4 for
    // 32-bit pixels.
    const auto draw = [&](FrameRenderer& frame) {
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      frame.Draw(world_);
      SDL_RenderFlush(renderer_);
      const auto* pixels = static_cast<const Uint32*>(surface_->pixels);
      return std::vector<Uint32>(pixels, pixels + kSide * surface_->pitch / 4);
    };
    // Made once, outside the loop, so that it carries what it kept from step to step; the fresh
    // one below starts each step with nothing kept.
    FrameRenderer kept(renderer_);
    for (const Step& step : steps) {
      step.change();
      const std::vector<Uint32> drawn = draw(kept);
      FrameRenderer fresh(renderer_);
      EXPECT_TRUE(drawn == draw(fresh)) << step.what;
      // The surface now holds the fresh frame's picture, which equals the kept one's if the check
      // above passed.
      if (after) after(step);
    }
  }
  std::unique_ptr<Template> outlinable_;
};

TEST_F(TextDrawing, ALabelIsCentredOnItsObjectInItsColours) {
  UseResources();
  Label("<color=red>HH</color>HH", {1, -1}).color = Color::white();
  FrameRenderer frame(renderer_);
  frame.Draw(world_);
  SDL_RenderFlush(renderer_);
  // A white edge pixel half covered over black comes out near 128 and counts as neither colour, so
  // soft edges don't blur the bounds.
  Ink red = FindInk([](Color32 c) { return c.r > 150 && c.g < 80; });
  Ink white = FindInk([](Color32 c) { return c.r > 150 && c.g > 150; });
  // The bounds compared below mean something only if ink was found, so too little of it ends the
  // test here.
  ASSERT_GT(red.count, 10);
  ASSERT_GT(white.count, 10);
  // A 16-pixel line centred on pixel (96, 96): red on the left half, white on the right.
  EXPECT_LT(red.right, white.left);
  EXPECT_NEAR((red.left + white.right) / 2.0, 96, 3);
  EXPECT_NEAR((red.top + red.bottom) / 2.0, 96, 4);
  EXPECT_GT(red.bottom - red.top, 8);
  EXPECT_LT(red.bottom - red.top, 16);
}

TEST_F(TextDrawing, AnUnderlayColourIsDrawnAsAnOutlineAroundTheText) {
  UseResources();
  TextLabel& label = OutlinableLabel();
  const auto red = [](Color32 c) { return c.r > 150 && c.g < 80 && c.b < 80; };
  const auto white = [](Color32 c) { return c.r > 150 && c.g > 150 && c.b > 150; };
  FrameRenderer frame(renderer_);
  frame.Draw(world_);
  SDL_RenderFlush(renderer_);
  EXPECT_EQ(FindInk(red).count, 0) << "declared without a colour: no outline";
  // Set after the frame has already drawn the label once, so the same frame has to notice the new
  // colour.
  label.material.SetColor("_UnderlayColor", Color::red());
  frame.Draw(world_);
  SDL_RenderFlush(renderer_);
  const Ink edge = FindInk(red), text = FindInk(white);
  ASSERT_GT(edge.count, 10);
  ASSERT_GT(text.count, 10);
  // Around the glyphs on every side (their soft edges count as either colour).
  EXPECT_LE(edge.left, text.left + 1);
  EXPECT_GE(edge.right, text.right - 1);
  EXPECT_LE(edge.top, text.top + 1);
  EXPECT_GE(edge.bottom, text.bottom - 1);
}

TEST_F(TextDrawing, ALabelIsLaidOutOncePerChange) {
  UseResources();
  TextLabel& label = Label("Slime Lv 3", {0, 0});
  FrameRenderer frame(renderer_);
  frame.Draw(world_);
  frame.Draw(world_);
  // The count runs on over the frame's life: one label drawn twice gives 1. The new label and the
  // changed text add two, giving 3, and the zoom lays both out again, giving 5.
  EXPECT_EQ(frame.texts().layoutsBuilt(), 1u);
  Label("-27", {0, 2});
  label.text = "Slime Lv 4";
  frame.Draw(world_);
  frame.Draw(world_);
  EXPECT_EQ(frame.texts().layoutsBuilt(), 3u);
  camera_->orthographicSize = 2.5f;  // twice the pixels: laid out again at the new size
  frame.Draw(world_);
  EXPECT_EQ(frame.texts().layoutsBuilt(), 5u);
}

TEST_F(TextDrawing, ALabelIsComposedOncePerChangeOfTextOrColourButNotOfItsFading) {
  UseResources();
  TextLabel& label = OutlinableLabel();
  FrameRenderer frame(renderer_);
  // Without the clear, a fainter picture would be blended over the brighter one before it and the
  // brightness checks would see the old pixels.
  const auto draw = [&] {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    frame.Draw(world_);
    SDL_RenderFlush(renderer_);
  };
  const auto brightest = [&] {
    int most = 0;
    // Used only to visit the pixels: the comma expression records the largest channel, then
    // returns false so that no pixel counts as ink.
    FindInk([&](Color32 c) { return most = std::max<int>({most, c.r, c.g, c.b}), false; });
    return most;
  };
  draw();
  draw();
  EXPECT_EQ(frame.texts().picturesComposed(), 1u);
  EXPECT_GT(brightest(), 240);
  label.color = {1, 1, 1, 0.5f};  // fading: the same picture, drawn fainter
  draw();
  EXPECT_EQ(frame.texts().picturesComposed(), 1u);
  // White at half alpha over black is about 128, well under 150.
  EXPECT_LT(brightest(), 150);
  label.color = Color::red();
  draw();
  EXPECT_EQ(frame.texts().picturesComposed(), 2u);
  EXPECT_GT(FindInk([](Color32 c) { return c.r > 200 && c.g < 60; }).count, 10);
  label.material.SetColor("_UnderlayColor", Color::green());
  draw();
  EXPECT_EQ(frame.texts().picturesComposed(), 3u);
  EXPECT_GT(FindInk([](Color32 c) { return c.g > 200 && c.r < 60; }).count, 10);
  label.text = "HHH";
  draw();
  EXPECT_EQ(frame.texts().picturesComposed(), 4u);
}

// A label's pose is kept while it stays: after each change of it, a kept frame
// draws what a new one draws.
TEST_F(TextDrawing, AKeptFrameFollowsEveryMoveOfALabel) {
  UseResources();
  SceneObject& holder = world_.CreateObject("holder");
  TextLabel& label = Label("HH", {0, 0});
  label.transform().SetParent(&holder.transform());
  // Moving or growing the parent changes where the label appears without touching the label's own
  // transform. The move made while the text is empty must still show once the text is back.
  const std::vector<Step> steps = {
      {"as placed", [] {}},
      {"moved", [&] { label.transform().position({1, -1, 0}); }},
      {"its parent moved", [&] { holder.transform().position({-1, 0.5f, 0}); }},
      {"its parent grown", [&] { holder.transform().localScale({2, 2, 1}); }},
      {"emptied", [&] { label.text.clear(); }},
      {"moved while empty", [&] { label.transform().localPosition({0.5f, 0.5f, 0}); }},
      {"its text back", [&] { label.text = "HH"; }},
  };
  // Two blank pictures would also be equal, so this checks that ink is there exactly when the
  // label has text.
  ExpectKeptFramesFollow(steps, [&](const Step& step) {
    EXPECT_EQ(FindInk([](Color32 c) { return c.r > 150; }).count > 0, !label.text.empty()) << step.what;
  });
}

// A label's colours are kept as bytes while its tint and underlay stay: after
// each change of either, a kept frame draws what a new one draws.
TEST_F(TextDrawing, AKeptFrameFollowsEveryRecolouringOfALabel) {
  UseResources();
  TextLabel& label = OutlinableLabel();
  // Some steps change alpha alone, such as the last, where the blue underlay goes from 0.3 to 0;
  // comparing only red, green and blue would miss them.
  const std::vector<Step> steps = {
      {"as made", [] {}},
      {"an underlay", [&] { label.material.SetColor("_UnderlayColor", Color::red()); }},
      {"its colour", [&] { label.color = Color::green(); }},
      {"faded", [&] { label.color = {0, 1, 0, 0.5f}; }},
      {"another underlay", [&] { label.material.SetColor("_UnderlayColor", {0, 0, 1, 1}); }},
      {"its underlay faded", [&] { label.material.SetColor("_UnderlayColor", {0, 0, 1, 0.3f}); }},
      {"unseen", [&] { label.color = {0, 1, 0, 0}; }},
      {"seen again", [&] { label.color = Color::white(); }},
      {"its underlay gone", [&] { label.material.SetColor("_UnderlayColor", {0, 0, 1, 0}); }},
  };
  ExpectKeptFramesFollow(steps);
}

TEST_F(TextDrawing, MissingFontsHugeTextsAndBombsDrawSafely) {
  UseResources();
  // Starts capturing before the frame exists, so an error logged as early as its construction is
  // caught.
  LogCapture log;
  FrameRenderer frame(renderer_, "/no/such/fonts");
  ui::FontFace face{"", 16, ui::FontStyle::Bold};
  EXPECT_FLOAT_EQ(frame.fonts().Advance(face, U'W'), 8) << "half the size without a font";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot open the font"));
  std::string bomb;
  // Ten thousand nested tags, none of them closed, around a single letter.
  for (int i = 0; i < 10000; ++i) bomb += "<b>";
  Label(bomb + "x", {0, 0});
  Label(std::string(100000, 'a'), {0, 1});
  // Not-a-number reaches both the position and the font size, so neither can be relied on to
  // compare or convert to pixels normally.
  Label("nan", {NAN, 0}).fontSize = NAN;
  frame.Draw(world_);
  SDL_RenderFlush(renderer_);
  // Reaching this line is the check for the three labels; nothing is asserted about their pixels.
  SUCCEED() << "no crash, no hang";
}

}  // namespace
}  // namespace engine::test
