/*
 * Exercises the shared window pieces with UI objects and a simulated mouse: row balancing, slot
 * drag and drop, tooltips, window frames and keeping panels on screen. Input takes effect as
 * frames are stepped, so the tests move or press, step and then look at the result. Templates are
 * parsed from inline JSON and owned by the test or its fixture, which must keep them alive while
 * components point to them.
 */
#include <gtest/gtest.h>

#include <any>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/Template.h"
#include "hud/common/UIDragAndDropable.h"
#include "hud/common/UIKeepInScreen.h"
#include "hud/common/UIShowToolTip.h"
#include "hud/common/UIUtils.h"
#include "hud/common/UIWindow.h"
#include "tests/hud/HudTestWorld.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Image.h"
#include "ui/widgets/Text.h"

namespace kv {
namespace {

std::unique_ptr<engine::Template> Parse(const char* json, const char* file) {
  return engine::Template::Parse(nlohmann::json::parse(json), file);
}

class WindowKitTest : public HudTestWorld {};

TEST_F(WindowKitTest, BalancingKeepsTheRowsThatStayAndCountsOnlyWhatIsWanted) {
  auto row = Parse(R"({"name": "Row", "components": [{"type": "RectTransform"}]})", "Row.json");
  ui::RectTransform& content = AddRect("Content", canvas);
  UIUtils::BalancePrefabs(*row, 3, content.transform());
  ASSERT_EQ(content.transform().childCount(), 3);
  // Three rows shrink to one: the address taken here shows later that the first row was kept and
  // not rebuilt.
  engine::Transform* first = &content.transform().GetChild(0);
  Frame();
  UIUtils::BalancePrefabs(*row, 1, content.transform());
  UIUtils::BalancePrefabs(*row, 1, content.transform());  // again in the same frame: no harm
  EXPECT_EQ(&content.transform().GetChild(0), first) << "row 0 is the same object";
  Frame();
  EXPECT_EQ(content.transform().childCount(), 1);
  UIUtils::BalancePrefabs(*row, 0, content.transform());
  Frame();
  EXPECT_EQ(content.transform().childCount(), 0);
}

// Two inventory slots and a window background on the canvas, and a drag picture.
class DragAndDropTest : public WindowKitTest {
 protected:
  // The picture is not a raycast target, so it does not hide the slot under the pointer when it is
  // dropped.
  DragAndDropTest() : picture(Parse(R"({"name": "Dragee", "components": [{"type": "RectTransform"},
                                      {"type": "Image", "raycastTarget": false}]})",
                                    "Dragee.json")) {
    AddRect("Background", canvas, {0, -200}, {200, 100}).sceneObject().AddComponent<ui::Image>();
    source = &Slot("3", "InventorySlot", {-100, 0});
    target = &Slot("7", "EquipmentSlot", {100, 0});
  }
  // The tag becomes part of the message name and the object's name its index: slot 3 dropped on
  // slot 7 sends {3, 7}. The Image gives the pointer something to hit.
  UIDragAndDropable& Slot(const char* index, const char* tag, engine::Vector2 at) {
    ui::RectTransform& rect = AddRect(index, canvas, at, {60, 60});
    rect.sceneObject().tag(tag);
    rect.sceneObject().AddComponent<ui::Image>();
    rect.sceneObject().AddComponent<ui::Button>();
    auto& slot = rect.sceneObject().AddComponent<UIDragAndDropable>();
    slot.drageePrefab = picture.get();
    return slot;
  }
  // Presses on the source, drags to the point and lets go there.
  void Drag(engine::Vector2 to, int button = 0) {
    MouseAt({300, 300});
    Press(button);
    Frame();
    // A stop half-way lets the drag be seen under way; the flag is sampled there because the
    // reference is cleared by the end.
    MouseAt({(300 + to.x) / 2, (300 + to.y) / 2});
    Frame();
    draggedWhileMoving = static_cast<bool>(UIDragAndDropable::currentlyDragged);
    MouseAt(to);
    Frame();
    Release(button);
    Frame();
    Frame();
  }

  std::unique_ptr<engine::Template> picture;
  UIDragAndDropable* source = nullptr;
  UIDragAndDropable* target = nullptr;
  bool draggedWhileMoving = false;
};

TEST_F(DragAndDropTest, ADropBecomesOneMessageToTheLocalPlayerByTheSlotsTagsAndIndices) {
  MessageRecorder& player = AddLocalPlayer();
  Drag({500, 300});
  EXPECT_TRUE(draggedWhileMoving) << "the picture follows the pointer";
  EXPECT_FALSE(UIDragAndDropable::currentlyDragged) << "and goes when the drag ends";
  ASSERT_EQ(player.messages.size(), 1u);
  EXPECT_EQ(player.messages[0].first, "OnDragAndDrop_InventorySlot_EquipmentSlot");
  // any_cast throws unless the type matches exactly, so this also fixes the payload: a vector of
  // two indices for a drop, a single std::int32_t for a clear.
  EXPECT_EQ(std::any_cast<std::vector<std::int32_t>>(player.messages[0].second), (std::vector<std::int32_t>{3, 7}));
  EXPECT_TRUE(source->GetComponent<ui::Button>()->interactable);

  player.messages.clear();
  Drag({100, 50});  // over no UI element
  ASSERT_EQ(player.messages.size(), 1u);
  EXPECT_EQ(player.messages[0].first, "OnDragAndClear_InventorySlot");
  EXPECT_EQ(std::any_cast<std::int32_t>(player.messages[0].second), 3);
}

TEST_F(DragAndDropTest, DropsThatNameNoOtherSlotSendNothing) {
  MessageRecorder& player = AddLocalPlayer();
  struct Case {
    const char* what;
    engine::Vector2 to;
    int button;
    bool dragable;
  };
  // The background spans x 300 to 500 and y 50 to 150, so {400, 100} lands on it and {100, 50}
  // misses it; {320, 300} is still inside the source, which reaches 30 to either side of 300. The
  // messages are not cleared between cases, so one sent early fails the later cases too.
  for (const Case& c : {Case{"on itself", {320, 300}, 0, true}, Case{"on the window background", {400, 100}, 0, true},
                        Case{"with another button", {500, 300}, 1, true}, Case{"from a fixed slot", {500, 300}, 0, false},
                        Case{"a fixed slot over no UI", {100, 50}, 0, false}}) {
    source->dragable = c.dragable;
    Drag(c.to, c.button);
    EXPECT_TRUE(player.messages.empty()) << c.what;
    EXPECT_FALSE(UIDragAndDropable::currentlyDragged) << c.what;
  }
}

TEST_F(DragAndDropTest, WithoutALocalPlayerNothingIsSent) {
  // With no local player there is no recorder to inspect; the test asks that the drop finishes and
  // the drag ends.
  Drag({500, 300});
  EXPECT_FALSE(UIDragAndDropable::currentlyDragged);
}

TEST_F(WindowKitTest, ATooltipShowsHalfASecondAfterThePointerEntersAndFollowsItsText) {
  auto panel = Parse(R"({"name": "Tip", "components": [{"type": "RectTransform"}],
      "children": [{"name": "Label", "components": [{"type": "RectTransform"},
                    {"type": "Text", "raycastTarget": false}]}]})",
                     "Tip.json");
  ui::RectTransform& slot = AddRect("Slot", canvas, {}, {60, 60});
  slot.sceneObject().AddComponent<ui::Image>();
  auto& tip = slot.sceneObject().AddComponent<UIShowToolTip>();
  tip.tooltipPrefab = panel.get();
  tip.text = "Iron Sword";
  MouseAt({400, 300});
  Seconds(0.4);
  EXPECT_FALSE(tip.IsVisible());
  MouseAt({700, 500});  // left before the half second
  // The pointer left after 0.4 seconds, and these 0.8 would pass the half second if the wait went
  // on without it.
  Seconds(0.8);
  EXPECT_FALSE(tip.IsVisible());
  MouseAt({400, 300});
  Seconds(0.7);
  ASSERT_TRUE(tip.IsVisible());
  tip.text = "Iron Sword +1";
  Frame();
  EXPECT_EQ(tip.current->GetComponentInChildren<ui::Text>()->text, "Iron Sword +1");
  MouseAt({700, 500});
  Frame();
  Frame();
  EXPECT_FALSE(tip.IsVisible());
}

TEST_F(WindowKitTest, AFrameMovesItsWindowAndClosesItAsItIsTold) {
  for (CloseOption option : {CloseOption::DoNothing, CloseOption::DeactivateWindow, CloseOption::DestroyWindow}) {
    ui::RectTransform& window = AddRect("Window", canvas, {}, {300, 200});
    ui::RectTransform& bar = AddRect("Title", window, {0, 80}, {300, 40});
    bar.sceneObject().AddComponent<ui::Image>();
    auto& frame = bar.sceneObject().AddComponent<UIWindow>();
    frame.onClose = option;
    Frame();
    const engine::Vector3 before = window.transform().position();
    // The press is on the title bar, centred at {400, 380}; by the release the pointer has gone 50
    // right and 20 up, which the window must match.
    MouseAt({400, 380});
    Press();
    Frame();
    MouseAt({420, 390});
    Frame();
    MouseAt({450, 400});
    Frame();
    Release();
    Frame();
    EXPECT_FLOAT_EQ(window.transform().position().x - before.x, 50);
    EXPECT_FLOAT_EQ(window.transform().position().y - before.y, 20);
    // The Ref turns false once its object is destroyed, which tells DestroyWindow from
    // DeactivateWindow, where the object lives on inactive.
    engine::Ref<engine::SceneObject> closed(window.sceneObject());
    frame.OnClose();
    Frame();
    EXPECT_EQ(static_cast<bool>(closed), option != CloseOption::DestroyWindow);
    if (closed) {
      EXPECT_EQ(closed->activeSelf(), option == CloseOption::DoNothing);
      world.Destroy(*closed);
    }
    Frame();
  }
}

TEST_F(WindowKitTest, APanelIsKeptOnTheScreen) {
  // At {380, 280} a panel of 100 would reach {830, 630}, so its corner moves from {730, 530} to
  // {700, 500}. One 1000 wide cannot fit: at -500 it moves right until its left edge is at 0, and
  // at 200 it moves left until its right edge is at 800, leaving the corner at -200.
  struct Case {
    engine::Vector2 at, size;
    engine::Vector2 corner;  // where its lower-left corner ends up
  };
  // The screen is 800 x 600; positions are from its centre.
  for (const Case& c : {Case{{0, 0}, {100, 100}, {350, 250}}, Case{{-420, 0}, {100, 100}, {0, 250}},
                        Case{{380, 280}, {100, 100}, {700, 500}}, Case{{-500, 0}, {1000, 100}, {0, 250}},
                        Case{{200, 0}, {1000, 100}, {-200, 250}}}) {
    ui::RectTransform& panel = AddRect("Panel", canvas, c.at, c.size);
    panel.sceneObject().AddComponent<UIKeepInScreen>();
    Frame();
    auto corners = panel.GetWorldCorners();
    EXPECT_FLOAT_EQ(corners[0].x, c.corner.x) << c.at.x;
    EXPECT_FLOAT_EQ(corners[0].y, c.corner.y) << c.at.y;
    world.Destroy(panel.sceneObject());
    Frame();
  }
}

}  // namespace
}  // namespace kv
