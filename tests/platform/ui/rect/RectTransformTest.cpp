/*
 * Checks how a rectangle's fields turn into corners on the screen and how changes elsewhere feed
 * back into those fields. The placements are a table of cases run through one parameterised test;
 * the rest cover a resized parent, a moved transform, a new parent, canvas scaling and refused
 * values. Most expectations follow from one relation: the pivot lies at the anchor point plus the
 * anchored position, and the size is the span between the anchors plus the size delta.
 */
#include <cmath>
#include <limits>

#include "../UiTestWorld.h"
#include "engine/runtime/Log.h"
#include "ui/rect/CanvasScaler.h"

namespace ui {
namespace {

using engine::Vector2;

// One placement inside a panel covering x 300..500 and y 250..350. The size is a size delta, so
// with stretched anchors it is added to the panel's: {-20, -10} over 200 x 100 gives 180 x 90. The
// last two fields are the expected corners in screen coordinates.
struct CornerCase {
  const char* what;
  Vector2 anchorMin, anchorMax, pivot, position, size;
  Vector2 bottomLeft, topRight;
};

class RectCorners : public UiTestWorld, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(RectCorners, FollowAnchorsPivotAndPosition) {
  const CornerCase& c = GetParam();
  RectTransform& panel = AddRect("Panel", canvas, {0, 0}, {200, 100});  // x 300..500, y 250..350
  RectTransform& child = AddRect("Child", panel);
  child.anchorMin(c.anchorMin);
  child.anchorMax(c.anchorMax);
  child.pivot(c.pivot);
  child.sizeDelta(c.size);
  child.anchoredPosition(c.position);
  auto corners = child.GetWorldCorners();
  EXPECT_EQ(Vector2(corners[0].x, corners[0].y), c.bottomLeft) << c.what;
  EXPECT_EQ(Vector2(corners[2].x, corners[2].y), c.topRight) << c.what;
  // The position must read back as it was set, whatever the anchors and the pivot are.
  EXPECT_EQ(child.anchoredPosition(), c.position) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Placements, RectCorners,
    ::testing::Values(
        CornerCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}, {375, 290}, {425, 310}},
        CornerCase{"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 5}, {50, 20}, {310, 255}, {360, 275}},
        CornerCase{"top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -5}, {50, 20}, {440, 325}, {490, 345}},
        CornerCase{"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {310, 255}, {490, 345}},
        CornerCase{"across, hanging from its top", {0, 0.5f}, {1, 0.5f}, {0.5f, 1}, {0, 0}, {0, 30}, {300, 270},
                   {500, 300}}));

class RectTransformTest : public UiTestWorld {};

TEST_F(RectTransformTest, AParentResizeKeepsTheChildsAnchoredPositionAndStretchesItsSize) {
  RectTransform& panel = AddRect("Panel", canvas, {0, 0}, {200, 100});
  RectTransform& corner = AddRect("Corner", panel, {10, 10}, {20, 20});
  corner.anchorMin({0, 0});
  corner.anchorMax({0, 0});
  corner.anchoredPosition({10, 10});
  RectTransform& fill = AddRect("Fill", panel, {}, {0, 0});
  fill.anchorMin({0, 0});
  fill.anchorMax({1, 1});
  panel.sizeDelta({400, 200});  // now x 200..600, y 200..400
  Frame();
  // The anchor is the panel's new bottom-left corner (200, 200). Adding (10, 10) gives the pivot,
  // the middle of a 20 x 20 rectangle, so its own corner falls on (200, 200) again.
  EXPECT_EQ(corner.GetWorldCorners()[0], (engine::Vector3{200, 200, 0}));
  EXPECT_EQ(corner.anchoredPosition(), Vector2(10, 10));
  // Anchors from 0 to 1 with a zero size delta make the child exactly as large as its parent.
  EXPECT_EQ(fill.size(), Vector2(400, 200));
  EXPECT_EQ(corner.transform().position(), (engine::Vector3{210, 210, 0})) << "the transform follows the pivot";
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheRectangle) {
  RectTransform& panel = AddRect("Panel", canvas, {0, 0}, {200, 100});
  panel.transform().position({100, 80, 0});  // what a dragged window does
  // The offset is read back from the canvas centre: 100 - 400 = -300 and 80 - 300 = -220.
  EXPECT_EQ(panel.anchoredPosition(), Vector2(-300, -220));
  auto corners = panel.GetWorldCorners();
  EXPECT_EQ(corners[0], (engine::Vector3{0, 30, 0}));
  ui.screenSize({1000, 600});
  Frame();
  // The wider window moves the centre to x 500, and 500 - 300 = 200. The height is unchanged, and
  // so is y.
  EXPECT_EQ(panel.transform().position(), (engine::Vector3{200, 80, 0})) << "it keeps its place from the centre";
}

TEST_F(RectTransformTest, ARectangleMadeUnderAnotherTakesItsFieldsOneMadeOutsideStaysWherePut) {
  engine::SceneObject& loose = world.CreateObject("Loose");
  loose.transform().position({50, 60, 0});
  RectTransform& rect = loose.AddComponent<RectTransform>();
  EXPECT_EQ(rect.anchoredPosition(), Vector2(50, 60));
  rect.transform().SetParent(&canvas.transform(), true);
  EXPECT_EQ(rect.transform().position(), (engine::Vector3{50, 60, 0}));
  // The parent changes but the place in the world is kept, so the fields are worked out anew: 50 -
  // 400 = -350 and 60 - 300 = -240.
  EXPECT_EQ(rect.anchoredPosition(), Vector2(-350, -240));
}

TEST_F(RectTransformTest, TheCanvasScalesWithTheScreenAgainstItsReferenceResolution) {
  auto& scaler = canvas.sceneObject().AddComponent<CanvasScaler>();
  scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {400, 300};
  scaler.matchWidthOrHeight = 0.5f;
  ui.screenSize({1600, 300});  // 4 times as wide, as high: 2 between
  Frame();
  // The ratios are 1600 / 400 = 4 and 300 / 300 = 1. Halfway between them is meant geometrically,
  // the root of 4 * 1 = 2, where the plain mean would be 2.5.
  EXPECT_FLOAT_EQ(canvas.GetComponent<Canvas>()->scaleFactor(), 2);
  // The canvas measures itself in its own units, the window divided by the scale: 1600 / 2 by 300
  // / 2.
  EXPECT_EQ(canvas.size(), Vector2(800, 150));
  RectTransform& corner = AddRect("Corner", canvas, {0, 0}, {10, 10});
  corner.anchorMin({1, 1});
  corner.anchorMax({1, 1});
  corner.pivot({1, 1});
  corner.anchoredPosition({0, 0});
  EXPECT_EQ(corner.GetWorldCorners()[2], (engine::Vector3{1600, 300, 0})) << "the top-right corner of the window";
  // 10 canvas units are 20 pixels at scale 2, so the square reaches back from (1600, 300) to
  // (1580, 280).
  EXPECT_EQ(corner.GetWorldCorners()[0], (engine::Vector3{1580, 280, 0}));
}

TEST_F(RectTransformTest, NotANumberIsRefusedAndANegativeSizeCountsAsEmpty) {
  engine::LogCapture log;
  RectTransform& rect = AddRect("Rect", canvas, {10, 10}, {100, 50});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // One bad component refuses the whole value, so the valid 0 for y is not taken over either. The
  // three calls log one error each, even the one with two bad components.
  rect.anchoredPosition({nan, 0});
  rect.sizeDelta({nan, nan});
  rect.pivot({0, nan});
  EXPECT_EQ(rect.anchoredPosition(), Vector2(10, 10));
  EXPECT_EQ(rect.size(), Vector2(100, 50));
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "not a number"), 3u);

  rect.sizeDelta({-40, 20});
  // Only the negative width becomes 0; the height of 20 stays. The size is read twice on purpose,
  // to show that the second read does not repeat the warning.
  EXPECT_EQ(rect.size(), Vector2(0, 20));
  EXPECT_EQ(rect.size(), Vector2(0, 20));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "negative size"), 1u) << "once while it lasts";
}

}  // namespace
}  // namespace ui
