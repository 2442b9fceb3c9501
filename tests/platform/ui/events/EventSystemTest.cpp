/*
 * Drives the event system with a mouse, a wheel and fingers, and compares what the objects on the
 * canvas were told. Targets are images with a recorder attached, and they share one log, so the
 * order of events between two objects can be checked as well as the events themselves. Input set
 * by a test takes effect when the next frame runs, which is why moves, presses and releases are
 * separated by frames. Raycasts can also be asked for directly, without a frame.
 */
#include "../UiTestWorld.h"
#include "ui/rect/CanvasGroup.h"
#include "ui/rect/Mask.h"
#include "ui/widgets/Image.h"
#include "ui/widgets/Selectable.h"

namespace ui {
namespace {

using engine::Vector2;
using Log = std::vector<std::string>;

class EventSystemTest : public UiTestWorld {
 protected:
  // An image that records its events, centred at `at` in the window.
  RectTransform& Target(const std::string& name, RectTransform& parent, Vector2 at, Vector2 size = {100, 100}) {
    // The canvas centre is at (400, 300), so a target wanted at (600, 300) gets the offset (200,
    // 0).
    RectTransform& rect = AddRect(name, parent, at - Vector2{400, 300}, size);
    // Under another parent the offset counts from that parent's centre instead. A slot at (400,
    // 300) in a panel centred there ends up with (0, 0).
    if (&parent != &canvas) rect.anchoredPosition(at - Center(parent));
    Add<Image>(rect);
    rect.sceneObject().AddComponent<EventRecorder>(log);
    return rect;
  }
  static Vector2 Center(RectTransform& rect) {
    // Corners 0 and 2 are the bottom-left and the top-right, so their mean is the centre whatever
    // the pivot is.
    auto c = rect.GetWorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  std::string Hit(Vector2 at) {
    Graphic* hit = ui.Raycast(at);
    return hit ? hit->name() : "none";
  }
  Log log;
};

TEST_F(EventSystemTest, TheRaycastFindsTheLastDrawnTargetThatTakesPointers) {
  RectTransform& back = Target("Back", canvas, {400, 300});
  RectTransform& front = Target("Front", canvas, {420, 300});
  // Back covers x 350..450 and Front 370..470: at 430 they overlap, while 360 lies in Back alone.
  EXPECT_EQ(Hit({430, 300}), "Front") << "the later sibling is drawn over the earlier";
  EXPECT_EQ(Hit({360, 300}), "Back");
  EXPECT_EQ(Hit({10, 10}), "none");

  front.GetComponent<Image>()->raycastTarget = false;
  // The flag is a plain field, so the interface system is told by hand that something changed
  // before the next raycast.
  ui.Invalidate();
  EXPECT_EQ(Hit({430, 300}), "Back");
  front.GetComponent<Image>()->raycastTarget = true;
  Add<CanvasGroup>(front).blocksRaycasts = false;
  EXPECT_EQ(Hit({430, 300}), "Back") << "a group that does not block lets pointers through";

  front.transform().SetAsFirstSibling();
  front.GetComponent<CanvasGroup>()->blocksRaycasts = true;
  ui.Invalidate();
  EXPECT_EQ(Hit({430, 300}), "Back") << "sibling order is draw order";
  (void)back;
}

TEST_F(EventSystemTest, AMaskHidesWhatLiesOutsideItFromPointers) {
  RectTransform& viewport = AddRect("Viewport", canvas, {0, 0}, {100, 100});  // 350..450
  Add<Mask>(viewport);
  // The row spans x 250..550 but the mask only 350..450, so 420 hits it while 500 lies on the row
  // and outside the mask.
  Target("Row", viewport, {400, 300}, {300, 50});
  EXPECT_EQ(Hit({420, 300}), "Row");
  EXPECT_EQ(Hit({500, 300}), "none") << "the row goes on past the mask";
}

TEST_F(EventSystemTest, APressAndReleaseOnTheSameElementIsAClickForEachButton) {
  Target("A", canvas, {400, 300});
  Target("B", canvas, {600, 300});
  Click({400, 300});
  Click({400, 300}, 1);
  Click({400, 300}, 2);
  // The mouse does not move between the three clicks, so there is one enter at the start. For each
  // button the order is down, up, click.
  EXPECT_EQ(log, (Log{"A.enter", "A.down", "A.up", "A.click", "A.down1", "A.up1", "A.click1", "A.down2", "A.up2",
                      "A.click2"}));
  log.clear();
  MouseAt({400, 300});
  Press();
  Frame();
  MouseAt({600, 300});
  Frame();
  Release();
  Frame();
  // The move of 200 pixels happens in a single frame and yields exit, enter, begin and drag in
  // that order. The release then gives up, drop and end, and the click is missing from the list.
  EXPECT_EQ(log, (Log{"A.down", "A.exit", "B.enter", "A.begin", "A.drag", "A.up", "B.drop:A", "A.end:B"}))
      << "a release elsewhere is no click";
}

TEST_F(EventSystemTest, EnterAndExitGoUpTheTreeToWhereThePathsMeet) {
  RectTransform& panel = Target("Panel", canvas, {400, 300}, {300, 300});
  Target("Slot", panel, {400, 300}, {50, 50});
  // The panel covers x 250..550 and the slot 375..425, so 300 is on the panel only.
  MouseAt({300, 300});
  Frame();
  MouseAt({400, 300});
  Frame();
  MouseAt({300, 300});
  Frame();
  MouseAt({10, 10});
  Frame();
  // The panel is an ancestor of the slot, so going into the slot and back out neither leaves nor
  // enters the panel again; it gets its exit only when the pointer leaves both.
  EXPECT_EQ(log, (Log{"Panel.enter", "Slot.enter", "Slot.exit", "Panel.exit"}));
}

TEST_F(EventSystemTest, TheDropReachesTheTargetBeforeTheEndOfTheDragReachesTheSource) {
  Target("Source", canvas, {200, 300});
  Target("Slot", canvas, {600, 300});
  MouseAt({200, 300});
  Press();
  Frame();
  // Too short a move to count as a drag. The later jump to 600 is 400 pixels from the press and
  // does start one, with its first drag event in the same frame.
  MouseAt({205, 300});
  Frame();
  EXPECT_EQ(log, (Log{"Source.enter", "Source.down"})) << "5 pixels start no drag";
  MouseAt({600, 300});
  Frame();
  Release();
  Frame();
  EXPECT_EQ(log, (Log{"Source.enter", "Source.down", "Source.exit", "Slot.enter", "Source.begin", "Source.drag",
                      "Source.up", "Slot.drop:Source", "Source.end:Slot"}));
}

TEST_F(EventSystemTest, OnlyOneDragRunsAtATime) {
  Target("First", canvas, {200, 300});
  Target("Second", canvas, {600, 300});
  // A call gives the complete set of fingers for the coming frame, so one that is still held has
  // to be listed again even when it did not move.
  input.SetTouches({{1, {200, 300}, {}, engine::TouchPhase::Began}, {2, {600, 300}, {}, engine::TouchPhase::Began}});
  Frame();
  input.SetTouches({{1, {260, 300}, {}, engine::TouchPhase::Moved}, {2, {600, 300}, {}, engine::TouchPhase::Stationary}});
  Frame();
  // The second finger has now moved 60 pixels, the same distance that started the first finger's
  // drag a frame earlier, so only the running drag can hold it back.
  input.SetTouches({{1, {260, 300}, {}, engine::TouchPhase::Stationary}, {2, {660, 300}, {}, engine::TouchPhase::Moved}});
  Frame();
  EXPECT_EQ(std::count(log.begin(), log.end(), "First.begin"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Second.begin"), 0) << "the second finger waits its turn";
  input.SetTouches({{1, {260, 300}, {}, engine::TouchPhase::Ended}, {2, {700, 300}, {}, engine::TouchPhase::Moved}});
  Frame();
  // The lifted finger is left out from here on. The second is 120 pixels from its press and gets
  // its turn without having to press again.
  input.SetTouches({{2, {720, 300}, {}, engine::TouchPhase::Moved}});
  Frame();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Second.begin"), 1) << "and drags once the first is done";
}

TEST_F(EventSystemTest, PressingASelectableSelectsItAndPressingElsewhereDeselectsIt) {
  RectTransform& button = Target("Button", canvas, {400, 300});
  Add<Selectable>(button);
  Target("Background", canvas, {100, 100});
  Click({400, 300});
  EXPECT_EQ(events.currentSelectedGameObject(), &button.sceneObject());
  EXPECT_EQ(events.selectables().size(), 1u);
  log.clear();
  Click({100, 100});
  EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
  // Gives the position of the first matching entry, or the size of the log when there is none, so
  // a missing deselect fails the comparison below instead of passing it.
  auto at = [&](const char* what) { return std::find(log.begin(), log.end(), what) - log.begin(); };
  EXPECT_LT(at("Button.deselect"), at("Background.down")) << "deselected before the new press is told";
  // A deactivated object leaves the list of selectables at once, with no frame in between.
  button.sceneObject().SetActive(false);
  EXPECT_TRUE(events.selectables().empty());
}

TEST_F(EventSystemTest, ThePointersOverTheInterfaceAreKnownAndToldToTheInput) {
  Target("Panel", canvas, {400, 300});
  MouseAt({400, 300});
  Frame();
  EXPECT_TRUE(events.IsPointerOverGameObject());
  EXPECT_TRUE(input.IsPointerOverUserInterface());
  // Without an argument the question is about the mouse; with 7 it is about the finger of that id.
  // Both are moved to empty ground first, so that the later hit can come from the finger alone.
  input.SetTouches({{7, {10, 10}, {}, engine::TouchPhase::Began}});
  MouseAt({10, 10});
  Frame();
  EXPECT_FALSE(input.IsPointerOverUserInterface());
  EXPECT_FALSE(input.IsPointerOverUserInterface(7));
  input.SetTouches({{7, {400, 300}, {}, engine::TouchPhase::Moved}});
  Frame();
  EXPECT_TRUE(input.IsPointerOverUserInterface(7));
  input.SetTouches({});
  Frame();
  EXPECT_FALSE(input.IsPointerOverUserInterface(7)) << "a finger lifted is over nothing";
}

TEST_F(EventSystemTest, TheWheelScrollsWhatIsUnderThePointer) {
  Target("List", canvas, {400, 300});
  MouseAt({400, 300});
  input.AddMouseScroll({0, -1});
  Frame();
  // Only the last entry is checked, because the pointer's arrival over the list is logged before
  // the scroll.
  EXPECT_EQ(log.back(), "List.scroll");
}

}  // namespace
}  // namespace ui
