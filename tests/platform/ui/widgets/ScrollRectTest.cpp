/*
 * Scrolls a tall column inside a masked view by dragging, wheel, normalised position and
 * scrollbar, and checks where the content comes to rest. All tests read the content's anchored y,
 * which runs from 0 at the top to 800 at the bottom, while the normalised position runs the other
 * way, from 1 to 0.
 */
#include <limits>

#include "../UiTestWorld.h"
#include "engine/runtime/Log.h"
#include "ui/rect/Mask.h"
#include "ui/widgets/Image.h"
#include "ui/widgets/ScrollRect.h"
#include "ui/widgets/Scrollbar.h"

namespace ui {
namespace {

using engine::Vector2;

// A view 200 x 200 (x 300..500, y 200..400) onto a column 1000 high hanging from
// its top: 800 of it hidden.
class ScrollRectTest : public UiTestWorld {
 protected:
  ScrollRectTest() {
    RectTransform& view = AddRect("View", canvas, {0, 0}, {200, 200});
    Add<Image>(view);
    Add<Mask>(view);
    RectTransform& column = AddRect("Content", view);
    // Anchors and pivot both lie on the top edge, so y 0 means the tops meet and a growing y moves
    // the column up. The end is at 1000 - 200 = 800.
    column.anchorMin({0, 1});
    column.anchorMax({1, 1});
    column.pivot({0.5f, 1});
    column.sizeDelta({0, 1000});
    column.anchoredPosition({0, 0});
    content = &column;
    scroll = &Add<ScrollRect>(view);
    scroll->content = &column;
    scroll->horizontal = false;
  }
  // Press, move and release each get a frame, so that the move is seen while the button is down.
  void Drag(Vector2 from, Vector2 to) {
    MouseAt(from);
    Press();
    Frame();
    MouseAt(to);
    Frame();
    Release();
    Frame();
  }

  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, ClampedContentNeverLeavesTheView) {
  scroll->movementType = MovementType::Clamped;
  Drag({400, 300}, {400, 300 + 3000});
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 800) << "up to its bottom and no farther";
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
  Drag({400, 300}, {400, 300 - 3000});
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  // The release leaves the content free to coast, so the position is checked again after many
  // frames.
  for (int i = 0; i < 100; ++i) Frame();
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f) << "inertia stops at the edge";
}

TEST_F(ScrollRectTest, ElasticContentGivesPastTheEdgeAndSpringsBack) {
  // Without inertia only the spring moves the content after the release.
  scroll->inertia = false;
  MouseAt({400, 300});
  Press();
  Frame();
  MouseAt({400, 200});
  Frame();
  float pulled = content->anchoredPosition().y;
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -100) << "pulled 100 past the top, it moves less";
  Release();
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f);
}

TEST_F(ScrollRectTest, TheWheelAndTheNormalisedPositionMoveTheContent) {
  scroll->scrollSensitivity = 20;
  MouseAt({400, 300});
  input.AddMouseScroll({0, -1});
  Frame();
  // One notch times the sensitivity of 20 moves 20 of the 800 hidden, so the normalised position
  // becomes 0.975.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 20) << "turned down, the list moves on";
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1 - 20.0f / 800);
  scroll->verticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 400);

  engine::LogCapture log;
  scroll->verticalNormalizedPosition(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 400);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not a number"));
}

TEST_F(ScrollRectTest, AScrollbarShowsThePartSeenAndMovesTheContent) {
  RectTransform& track = AddRect("Scrollbar", canvas, {120, 0}, {20, 200});
  Add<Image>(track);
  RectTransform& handle = AddRect("Handle", track);
  auto& bar = Add<Scrollbar>(track);
  bar.handleRect = &handle;
  bar.direction = SliderDirection::BottomToTop;
  scroll->verticalScrollbar = &bar;
  // The bar is assigned to a view that is already enabled; switching it off and on runs the
  // enabling again with the bar in place.
  scroll->enabled(false);
  scroll->enabled(true);
  Frame();
  // The handle's size is the part in view, 200 / 1000. With BottomToTop, value 1 is the top of the
  // content and 0 its end.
  EXPECT_FLOAT_EQ(bar.size(), 0.2f);
  EXPECT_FLOAT_EQ(bar.value(), 1);
  bar.value(0);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 800);
}

}  // namespace
}  // namespace ui
