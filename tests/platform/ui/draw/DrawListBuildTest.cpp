#include "../UiTestWorld.h"
#include "ui/rect/CanvasGroup.h"
#include "ui/rect/CanvasScaler.h"
#include "ui/rect/Mask.h"
#include "ui/text/MonospaceFontMetrics.h"
#include "ui/widgets/Image.h"
#include "ui/widgets/Text.h"

namespace ui {
namespace {

using engine::Vector2;

// Every sprite 30 x 30 with borders of 10.
class SquareSprites final : public SpriteMetrics {
 public:
  Vector2 Size(const engine::Sprite&) override { return {30, 30}; }
  SpriteBorder Border(const engine::Sprite&) override { return {10, 10, 10, 10}; }
};

// Monospace metrics that count what they are asked.
class CountingMetrics final : public FontMetrics {
 public:
  float LineHeight(const FontFace& face) override { return inner.LineHeight(face); }
  float Ascent(const FontFace& face) override { return inner.Ascent(face); }
  float Advance(const FontFace& face, char32_t c) override {
    // Advances serve as the sign of layout work: measuring a text asks for them, while a reused
    // layout leaves the count as it was.
    ++advances;
    return inner.Advance(face, c);
  }
  float Kerning(const FontFace& face, char32_t a, char32_t b) override { return inner.Kerning(face, a, b); }
  int advances = 0;

 private:
  MonospaceFontMetrics inner;
};

// The window is 800 x 600; the list has y down, so a point at y on the screen is
// at 600 - y in the list.
class DrawListBuildTest : public UiTestWorld {
 protected:
  Image& ImageAt(const std::string& name, RectTransform& parent, Vector2 position = {}, Vector2 size = {100, 100}) {
    return Add<Image>(AddRect(name, parent, position, size));
  }
  const DrawList& Build() { return ui.BuildDrawList(); }
  // Vertex numbers are relative to the command, so its firstVertex is added before looking in the
  // shared vertex array. For a plain quad vertex 0 is the bottom-left corner and vertex 2 the
  // top-right.
  static Vector2 At(const DrawList& list, std::size_t command, std::size_t vertex) {
    return list.vertices()[list.commands()[command].firstVertex + vertex].position;
  }
};

TEST_F(DrawListBuildTest, AnImageIsAQuadInWindowPixelsWithYDown) {
  Image& image = ImageAt("Image", canvas);  // x 350..450, y 250..350
  image.color = {1, 0, 0, 0.5f};
  const DrawList& list = Build();
  ASSERT_EQ(list.layers().size(), 1u);
  ASSERT_EQ(list.commands().size(), 1u);
  const DrawCommand& quad = list.commands()[0];
  EXPECT_EQ(quad.kind, DrawKind::Mesh);
  EXPECT_EQ(quad.vertexCount, 4u);
  // The bottom edge is at y 250 on the screen, which becomes 600 - 250 = 350 in the list; the top
  // edge at 350 becomes 250.
  EXPECT_EQ(At(list, 0, 0), Vector2(350, 350)) << "the bottom-left corner";
  EXPECT_EQ(At(list, 0, 2), Vector2(450, 250));
  EXPECT_EQ(list.vertices()[0].uv, Vector2(0, 1)) << "the bottom of the sprite has v = 1";
  // Alpha 0.5 is 127.5 of 255 and rounds up to 128.
  EXPECT_EQ(list.vertices()[0].color, (engine::Color32{255, 0, 0, 128}));
  EXPECT_FALSE(quad.clip.enabled);
}

TEST_F(DrawListBuildTest, FilledImagesDrawOnlyTheirFilledPart) {
  Image& bar = ImageAt("Bar", canvas);
  bar.type = ImageType::Filled;
  bar.fillMethod = FillMethod::Horizontal;
  bar.fillAmount = 0.25f;
  const DrawList& list = Build();
  EXPECT_EQ(At(list, 0, 0), Vector2(350, 350));
  // A quarter of the 100 pixel width is 25, so the right edge moves from 450 to 350 + 25 = 375.
  // The texture coordinate stops at 0.25 as well, which cuts the sprite off instead of squeezing
  // it.
  EXPECT_EQ(At(list, 0, 2), Vector2(375, 250));
  EXPECT_FLOAT_EQ(list.vertices()[2].uv.x, 0.25f);

  bar.fillMethod = FillMethod::Radial360;  // from the bottom, clockwise: the bottom-left quarter
  const DrawList& radial = Build();
  const DrawCommand& fan = radial.commands()[0];
  // A quarter turn covers one corner of the rectangle, so the fan has its centre and three points
  // on the outline: two triangles, hence 6 indices. Without the corner point the piece would be a
  // single triangle that cuts the corner off.
  ASSERT_EQ(fan.vertexCount, 4u);
  EXPECT_EQ(fan.indexCount, 6u);
  EXPECT_EQ(At(radial, 0, 0), Vector2(400, 300)) << "the centre";
  EXPECT_EQ(At(radial, 0, 1), Vector2(400, 350)) << "the middle of the bottom";
  EXPECT_EQ(At(radial, 0, 2), Vector2(350, 350)) << "the bottom-left corner";
  EXPECT_EQ(At(radial, 0, 3), Vector2(350, 300)) << "the middle of the left side";

  // An empty fill yields no command at all, not a quad of zero width.
  bar.fillAmount = 0;
  EXPECT_TRUE(Build().commands().empty());
}

TEST_F(DrawListBuildTest, ASlicedImageKeepsItsBordersAndMayLeaveItsCentreOut) {
  SquareSprites sprites;
  ui.spriteMetrics(&sprites);
  engine::Sprite sprite;
  Image& frame = ImageAt("Frame", canvas);
  frame.sprite = &sprite;
  frame.type = ImageType::Sliced;
  const DrawList& list = Build();
  ASSERT_EQ(list.commands().size(), 1u);
  // The borders cut the image into 3 x 3 pieces of 4 vertices each, 36 in all. Leaving the centre
  // out below drops one piece, which gives 32.
  EXPECT_EQ(list.commands()[0].vertexCount, 36u);
  EXPECT_EQ(list.commands()[0].texture.sprite, &sprite);
  EXPECT_EQ(At(list, 0, 2), Vector2(360, 340)) << "the bottom-left corner piece is 10 x 10";
  // The border is 10 of the sprite's 30 pixels, so the corner piece ends a third of the way across
  // the texture.
  EXPECT_FLOAT_EQ(list.vertices()[2].uv.x, 1.0f / 3);
  frame.fillCenter = false;
  EXPECT_EQ(Build().commands()[0].vertexCount, 32u);
  // The sprite metrics are local to this test while the interface system belongs to the fixture
  // and outlives them, so the pointer is taken back before they go.
  ui.spriteMetrics(nullptr);
}

TEST_F(DrawListBuildTest, AMaskClipsWhatIsBelowItAndWhatLiesWhollyOutsideIsLeftOut) {
  Image& view = ImageAt("View", canvas, {0, 0}, {100, 100});
  Add<Mask>(*view.rectTransform()).showMaskGraphic = false;
  // Covers x 300..500 and y 300..340, so it sticks out of the mask's 350..450 on both sides and
  // has to be clipped, not dropped. The next row spans y 580..620, wholly above the mask's top at
  // 350.
  ImageAt("Inside", *view.rectTransform(), {0, 20}, {200, 40});
  ImageAt("Outside", *view.rectTransform(), {0, 300}, {200, 40});
  const DrawList& list = Build();
  ASSERT_EQ(list.commands().size(), 1u) << "the mask's own graphic hidden, the row outside culled";
  const DrawClip& clip = list.commands()[0].clip;
  EXPECT_TRUE(clip.enabled);
  EXPECT_EQ((engine::Rect{clip.x, clip.y, clip.width, clip.height}.center()), Vector2(400, 300));
  EXPECT_FLOAT_EQ(clip.width, 100);
  // The clip is in list coordinates: the mask's top at 350 on the screen is 600 - 350 = 250 here.
  EXPECT_FLOAT_EQ(clip.y, 250);
}

TEST_F(DrawListBuildTest, CanvasesDrawInSortingOrderAndGroupsFadeWhatTheyHold) {
  // This canvas is made after the fixture's own but gets the lower order, so creation order alone
  // would give the opposite result.
  engine::SceneObject& overlay = world.CreateObject("Overlay");
  overlay.AddComponent<RectTransform>();
  overlay.AddComponent<Canvas>().sortingOrder = 5;
  canvas.GetComponent<Canvas>()->sortingOrder = 10;
  Image& top = ImageAt("Top", canvas);
  ImageAt("Under", *overlay.GetComponent<RectTransform>());
  Add<CanvasGroup>(canvas).alpha = 0.5f;
  const DrawList& list = Build();
  ASSERT_EQ(list.layers().size(), 2u);
  EXPECT_EQ(list.layers()[0].sortingOrder, 5);
  EXPECT_EQ(list.layers()[1].sortingOrder, 10);
  // The second command belongs to the canvas drawn second, whose group halves the alpha of the
  // image below it: 255 becomes 128.
  EXPECT_EQ(list.vertices()[list.commands()[1].firstVertex].color.a, 128);
  EXPECT_EQ(ui.Raycast({400, 300}), &top) << "the canvas drawn last takes the pointer";
}

TEST_F(DrawListBuildTest, ALabelListsItsGlyphsOnTheBaselineInItsColours) {
  RectTransform& rect = AddRect("Label", canvas, {0, 0}, {200, 40});  // x 300..500, top at 320
  Text& label = Add<Text>(rect);
  label.fontSize = 16;
  label.text = "<color=red>H</color>i y";
  const DrawList& list = Build();
  // A change of colour starts a new command, so the red "H" and the white "i y" are listed apart.
  ASSERT_EQ(list.commands().size(), 2u);
  const DrawCommand& red = list.commands()[0];
  EXPECT_EQ(red.kind, DrawKind::Glyphs);
  EXPECT_EQ(red.color, (engine::Color32{255, 0, 0, 255}));
  EXPECT_EQ(red.face.size, 16);
  EXPECT_FLOAT_EQ(red.scale, 1);
  EXPECT_EQ(list.glyphs()[0].origin, Vector2(300, 600 - (320 - 16))) << "one ascent below the top";
  const DrawCommand& white = list.commands()[1];
  ASSERT_EQ(white.glyphCount, 2u) << "the blank is not listed";
  EXPECT_EQ(list.glyphs()[white.firstGlyph + 1].codePoint, U'y');
  // The blank takes up its 8 pixels although it is not listed: "y" is the fourth character of "Hi
  // y" and starts 3 * 8 = 24 pixels in, yet it is only the second glyph of its command.
  EXPECT_FLOAT_EQ(list.glyphs()[white.firstGlyph + 1].origin.x, 300 + 3 * 8);

  auto& scaler = canvas.sceneObject().AddComponent<CanvasScaler>();
  scaler.scaleFactor = 2;
  EXPECT_FLOAT_EQ(Build().commands()[0].scale, 2) << "rasterised at twice the size";
}

TEST_F(DrawListBuildTest, AnUnchangedLabelIsMeasuredOnceNotEveryFrame) {
  // Static because the fixture's interface system holds on to the metrics after the test body has
  // returned, when a local object would already be gone.
  static CountingMetrics metrics;  // outlives the world
  ui.fontMetrics(metrics);
  RectTransform& rect = AddRect("Label", canvas, {0, 0}, {200, 40});
  Text& label = Add<Text>(rect);
  label.text = "steady";
  Frame();
  Build();
  // Taken after one full frame and build, so the first measuring is included and the ten rounds
  // below must add nothing to it.
  int once = metrics.advances;
  EXPECT_GT(once, 0);
  for (int i = 0; i < 10; ++i) {
    Frame();
    Build();
  }
  EXPECT_EQ(metrics.advances, once);
  // A new text has to bring the measuring back, which shows that the count stood still because of
  // reuse and not because the metrics were bypassed.
  label.text = "changed";
  Frame();
  Build();
  EXPECT_GT(metrics.advances, once);
}

}  // namespace
}  // namespace ui
