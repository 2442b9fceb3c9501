/*
 * Puts buttons, toggles and a slider on a canvas, works them with the mouse or from code, and
 * compares their state and notifications. Widget places each by window coordinates, so a test can
 * click at the very point it passed in. Changes to plain fields such as interactable are picked up
 * later, by the next click or frame.
 */
#include <limits>

#include "../UiTestWorld.h"
#include "engine/runtime/Log.h"
#include "ui/rect/CanvasGroup.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Image.h"
#include "ui/widgets/Slider.h"
#include "ui/widgets/Toggle.h"
#include "ui/widgets/ToggleGroup.h"

namespace ui {
namespace {

using engine::Vector2;

class SelectableWidgetsTest : public UiTestWorld {
 protected:
  template <class T>
  T& Widget(const std::string& name, Vector2 at, Vector2 size = {100, 40}) {
    // AddRect measures from the canvas's centre, which is (400, 300) in the window.
    RectTransform& rect = AddRect(name, canvas, at - Vector2{400, 300}, size);
    Add<Image>(rect);
    return Add<T>(rect);
  }
};

TEST_F(SelectableWidgetsTest, RemovingAllListenersOfAButtonLeavesItsTemplateCalls) {
  auto& window = world.CreateObject("Window").AddComponent<ClosingWindow>();
  auto& button = Widget<Button>("Close", {400, 300});
  // A persistent call names its target object and method as data, and RemoveAllListeners does not
  // touch it, unlike the listener added below.
  button.onClick.persistentCalls.push_back({&window.sceneObject(), "Close"});
  int code = 0;
  button.onClick.AddListener([&] { ++code; });
  Click({400, 300});
  EXPECT_EQ(window.closed, 1);
  EXPECT_EQ(code, 1);

  button.onClick.RemoveAllListeners();
  // Adding 10 tells the listeners apart: 1 + 10 = 11, while the old one still running would give
  // 12.
  button.onClick.AddListener([&] { code += 10; });
  Click({400, 300});
  EXPECT_EQ(window.closed, 2) << "the template's call stays";
  EXPECT_EQ(code, 11) << "only the one listener added since";

  button.interactable = false;
  Click({400, 300});
  EXPECT_EQ(window.closed, 2) << "a button that is not interactable does nothing";
  button.interactable = true;
  // The group sits on the canvas above the button, whose own interactable is true again, so only
  // the group can block this click.
  Add<CanvasGroup>(canvas).interactable = false;
  Click({400, 300});
  EXPECT_EQ(code, 11) << "nor does one in a group that is not";
}

TEST_F(SelectableWidgetsTest, TheTintFollowsTheButtonsState) {
  auto& button = Widget<Button>("Button", {400, 300});
  // Without a fade the tint reaches its new colour within the one frame each step runs.
  button.colors.fadeDuration = 0;
  Graphic& image = *button.targetGraphic;
  MouseAt({400, 300});
  Frame();
  EXPECT_EQ(image.tint(), button.colors.highlightedColor);
  Press();
  Frame();
  EXPECT_EQ(image.tint(), button.colors.pressedColor);
  // The mouse is still held down on the button, so this also shows that disabled goes before
  // pressed.
  button.interactable = false;
  Frame();
  EXPECT_EQ(image.tint(), button.colors.disabledColor) << "noticed without being told";
}

TEST_F(SelectableWidgetsTest, AToggleGroupKeepsOneOnAndTheOnOneStaysOnWhenClicked) {
  auto& group = Add<ToggleGroup>(canvas);
  auto& a = Widget<Toggle>("A", {200, 300});
  auto& b = Widget<Toggle>("B", {600, 300});
  // B is off before it joins, so the first click is what turns it on.
  b.SetIsOnWithoutNotify(false);
  a.group(&group);
  b.group(&group);
  std::vector<bool> changes;
  b.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  Click({600, 300});
  EXPECT_TRUE(b.isOn());
  EXPECT_FALSE(a.isOn());
  Click({600, 300});
  EXPECT_TRUE(b.isOn()) << "the group allows none off";
  a.isOn(true);
  EXPECT_FALSE(b.isOn());
  // The second click on B adds no entry; the false comes from A being switched on.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  group.allowSwitchOff = true;
  Click({200, 300});
  EXPECT_FALSE(a.isOn());
  EXPECT_FALSE(group.AnyTogglesOn());
  // The listener refers to the local changes, which ends before the world does.
  b.onValueChanged.RemoveAllListeners();
}

TEST_F(SelectableWidgetsTest, ASliderFollowsThePointerInWholeNumbersAndRefusesNotANumber) {
  auto& slider = Widget<Slider>("Slider", {400, 300}, {200, 20});  // x 300..500
  RectTransform& fillArea = AddRect("Fill Area", *slider.rectTransform());
  fillArea.anchorMin({0, 0});
  fillArea.anchorMax({1, 1});
  fillArea.sizeDelta({0, 0});
  RectTransform& fill = AddRect("Fill", fillArea, {}, {0, 0});
  slider.fillRect = &fill;
  slider.minValue = 0;
  slider.maxValue = 10;
  slider.wholeNumbers = true;
  std::vector<float> values;
  slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });
  MouseAt({350, 300});  // a quarter along: 2.5, to the even whole number
  Press();
  Frame();
  EXPECT_FLOAT_EQ(slider.value(), 2);
  // 172 of 200 along is 8.6, which rounds to 9, and the fill's right anchor follows at 9 / 10.
  MouseAt({472, 300});
  Frame();
  EXPECT_FLOAT_EQ(slider.value(), 9) << "dragged at once, without the drag threshold";
  EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.9f);
  Release();
  Frame();

  engine::LogCapture log;
  slider.value(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(slider.value(), 9);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not a number"));
  slider.value(42);
  EXPECT_FLOAT_EQ(slider.value(), 10) << "clamped to the maximum";
  // Not a number sends no notification, and 42 is reported as the clamped 10.
  EXPECT_EQ(values, (std::vector<float>{2, 9, 10}));
}

}  // namespace
}  // namespace ui
