/*
 * Checks where columns, rows, grids and fitters put rectangles, measured in screen coordinates
 * with y up. A test builds a panel, gives its children preferred sizes, and runs a frame, in which
 * the layout is worked out; one test forces a rebuild instead and reads the result without a
 * frame. The children start out 100 x 100 at the centre of their parent, so a size or place other
 * than that shows the layout at work.
 */
#include "../UiTestWorld.h"
#include "ui/layout/ContentSizeFitter.h"
#include "ui/layout/GridLayoutGroup.h"
#include "ui/layout/HorizontalLayoutGroup.h"
#include "ui/layout/LayoutElement.h"
#include "ui/layout/LayoutRebuilder.h"
#include "ui/layout/VerticalLayoutGroup.h"
#include "ui/widgets/Text.h"

namespace ui {
namespace {

using engine::Vector2;

class LayoutGroupTest : public UiTestWorld {
 protected:
  // The child's rectangle in screen coordinates: bottom-left and size.
  static engine::Rect OnScreen(RectTransform& rect) {
    // Corner 0 is the bottom-left and corner 2 the top-right, so their difference is the size.
    auto c = rect.GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
  }
  static void ExpectRect(RectTransform& rect, float x, float y, float width, float height, const char* what = "") {
    // Adds the rectangle's name to a failure in any of the four checks, which would otherwise all
    // point to the same lines here.
    SCOPED_TRACE(rect.name() + " " + what);
    engine::Rect r = OnScreen(rect);
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, width);
    EXPECT_FLOAT_EQ(r.height, height);
  }
  RectTransform& Element(RectTransform& parent, const std::string& name, float preferredWidth, float preferredHeight,
                         float flexibleWidth = -1) {
    RectTransform& rect = AddRect(name, parent);
    // A flexible width of -1 claims no share of spare room: in the row test below, A keeps its
    // preferred 50 while B, with 1, takes the rest.
    auto& element = Add<LayoutElement>(rect);
    element.preferredWidth = preferredWidth;
    element.preferredHeight = preferredHeight;
    element.flexibleWidth = flexibleWidth;
    return rect;
  }
};

TEST_F(LayoutGroupTest, AColumnStacksItsChildrenFromTheTopWithPaddingAndSpacing) {
  RectTransform& panel = AddRect("Panel", canvas, {0, 0}, {200, 300});  // x 300..500, y 150..450
  auto& column = Add<VerticalLayoutGroup>(panel);
  column.padding = {10, 10, 10, 10};
  column.spacing = 5;
  // Otherwise the spare height would be shared out among the children; here it stays empty below
  // the last one.
  column.childForceExpandHeight = false;
  RectTransform& a = Element(panel, "A", 20, 50);
  RectTransform& b = Element(panel, "B", 20, 30);
  RectTransform& c = Element(panel, "C", 20, 40);
  Frame();
  // The column starts at 450 - 10 = 440, so A has its bottom at 440 - 50 = 390, B at 390 - 5 - 30
  // = 355 and C at 355 - 5 - 40 = 310. The width is 200 less the padding, 180, not the preferred
  // 20, since only the expansion in height was turned off.
  ExpectRect(a, 310, 390, 180, 50);
  ExpectRect(b, 310, 355, 180, 30);
  ExpectRect(c, 310, 310, 180, 40);
  EXPECT_FLOAT_EQ(column.PreferredSize(Axis::Vertical), 10 + 50 + 5 + 30 + 5 + 40 + 10);

  b.sceneObject().SetActive(false);
  Frame();
  // With B gone its spacing goes too, so C follows A directly: 390 - 5 - 40 = 345.
  ExpectRect(c, 310, 345, 180, 40, "a hidden child leaves the column");
}

TEST_F(LayoutGroupTest, ARowGivesWhatIsLeftToTheFlexibleChildren) {
  RectTransform& panel = AddRect("Panel", canvas, {0, 0}, {300, 40});  // x 250..550, y 280..320
  auto& row = Add<HorizontalLayoutGroup>(panel);
  row.childForceExpandWidth = false;
  row.childAlignment = TextAnchor::MiddleLeft;
  row.childForceExpandHeight = false;
  RectTransform& a = Element(panel, "A", 50, 20);
  RectTransform& b = Element(panel, "B", 50, 20, 1);
  Frame();
  ExpectRect(a, 250, 290, 50, 20);
  // The preferred widths use 100 of the 300, and B gets the remaining 200 on top of its own 50.
  // The height of 20 is centred in 40, which puts the bottom at 290.
  ExpectRect(b, 300, 290, 250, 20);
}

TEST_F(LayoutGroupTest, AGridOfSlotsFillsRowsAndItsFitterGrowsWithTheSlots) {
  RectTransform& content = AddRect("Content", canvas, {0, 0}, {440, 0});
  content.anchorMin({0.5f, 1});
  content.anchorMax({0.5f, 1});
  // With pivot and anchors at the top, the fitter's growth goes downwards and the first row stays
  // where it is.
  content.pivot({0.5f, 1});
  content.anchoredPosition({0, 0});  // hangs from the top of the window: x 180..620, top 600
  auto& grid = Add<GridLayoutGroup>(content);
  grid.cellSize = {40, 40};
  grid.spacing = {4, 4};
  grid.constraint = GridConstraint::FixedColumnCount;
  grid.constraintCount = 10;
  Add<ContentSizeFitter>(content).verticalFit = FitMode::PreferredSize;
  std::vector<RectTransform*> slots;
  for (int i = 0; i < 200; ++i) slots.push_back(&AddRect(std::to_string(i), content));
  Frame();
  // 200 slots in 10 columns are 20 rows of 40 with 19 gaps of 4: 876. Five more slots open a 21st
  // row, which makes it 920.
  EXPECT_FLOAT_EQ(content.size().y, 20 * 44 - 4);
  // Slot 13 is in column 3 of the second row, counting columns from 0, so it starts at x 180 + 132
  // = 312 and y 600 - 44 - 40 = 516.
  ExpectRect(*slots[13], 180 + 3 * 44, 600 - 44 - 40, 40, 40);

  for (int i = 0; i < 5; ++i) slots.push_back(&AddRect("extra", content));
  Frame();
  EXPECT_FLOAT_EQ(content.size().y, 21 * 44 - 4) << "new slots are noticed";

  grid.constraint = GridConstraint::Flexible;
  // Only the width is changed, as the height is the fitter's to set. Four columns take 4 * 44 - 4
  // = 172 of the 200 and five would need 216, so slot 5 is the second in its row.
  content.sizeDelta({200, content.sizeDelta().y});
  // The constraint is a plain field, so the grid is told by hand that it has to be laid out again.
  grid.SetDirty();
  Frame();
  ExpectRect(*slots[5], 300 + 1 * 44, 600 - 44 - 40, 40, 40, "four columns fit in 200");
}

TEST_F(LayoutGroupTest, AFitterSizesToItsTextAndAnImmediateRebuildDoesItInTheSameFrame) {
  RectTransform& label = AddRect("Label", canvas);
  auto& text = Add<Text>(label);
  text.fontSize = 16;  // 8 per character, 20 per line
  text.text = "hello";
  auto& fitter = Add<ContentSizeFitter>(label);
  fitter.horizontalFit = FitMode::PreferredSize;
  fitter.verticalFit = FitMode::PreferredSize;
  Frame();
  EXPECT_EQ(label.size(), Vector2(40, 20));
  text.text = "hello <b>world</b>";
  LayoutRebuilder::ForceRebuildLayoutImmediate(label);
  // Only the shown characters count: "hello world" has 11, and 11 * 8 = 88. No frame has run since
  // the text changed.
  EXPECT_EQ(label.size(), Vector2(88, 20));
}

}  // namespace
}  // namespace ui
