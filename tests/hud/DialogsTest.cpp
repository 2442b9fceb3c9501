/*
 * Drives the dialogs through simulated time and clicks and checks what their panel and text show
 * afterwards. The fixture builds a dialog with its panel hidden, a test calls Show, and stepping
 * frames lets the timers run. Repeated calls are the common theme: depending on the dialog they
 * restart a timer, add to the text or replace the pending action.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/UIConfirmation.h"
#include "hud/UIPopup.h"
#include "hud/UIRateApp.h"
#include "hud/UISoftPopup.h"
#include "tests/hud/HudTestWorld.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Text.h"

namespace kv {
namespace {

// A dialog of the given kind with its panel (a child) and its label in the panel.
class DialogsTest : public HudTestWorld {
 protected:
  template <class Dialog>
  Dialog& Make(const char* name) {
    ui::RectTransform& root = AddRect(name, canvas, {}, {400, 200});
    auto& dialog = root.sceneObject().AddComponent<Dialog>();
    ui::RectTransform& panel = AddRect("Panel", root, {}, {400, 200});
    // Hidden at the start, so that a panel seen later was opened by Show. The dialog sits on the
    // root, which stays active while its panel is hidden.
    panel.sceneObject().SetActive(false);
    dialog.panel = panel.sceneObject();
    // The requires check lets a dialog type without a messageText member use the same builder.
    if constexpr (requires { dialog.messageText; })
      dialog.messageText = AddRect("Message", panel).sceneObject().template AddComponent<ui::Text>();
    return dialog;
  }
  static bool Shown(const engine::Ref<engine::SceneObject>& panel) { return panel->activeSelf(); }
};

TEST_F(DialogsTest, ASecondToastReplacesTheFirstAndHidesOnceFiveSecondsLater) {
  auto& toast = Make<UISoftPopup>("Toast");
  const engine::Color refusal = engine::Color::FromColor32({214, 68, 43, 255});
  const engine::Color success = engine::Color::FromColor32({44, 215, 44, 255});
  toast.Show("Your inventory is full", refusal);
  Seconds(3);
  toast.Show("Quest Wolves completed", success);
  EXPECT_EQ(toast.messageText->text, "Quest Wolves completed");
  EXPECT_EQ(toast.messageText->color, success);
  // Seven seconds after the first message and four after the second, so a timer left from the
  // first would have closed the panel by now.
  Seconds(4);
  EXPECT_TRUE(Shown(toast.panel)) << "5 s count from the second message";
  Seconds(1.5);
  EXPECT_FALSE(Shown(toast.panel));
  toast.panel->SetActive(true);
  Seconds(10);
  EXPECT_TRUE(Shown(toast.panel)) << "the first message's timer did not run on";
  EXPECT_EQ(UISoftPopup::singleton.get(), &toast);
}

TEST_F(DialogsTest, TheErrorPopupAddsErrorsWhileOpenAndStartsAgainOnceClosed) {
  auto& popup = Make<UIPopup>("Popup");
  popup.Show("Name taken");
  popup.Show("Disconnected.");
  EXPECT_EQ(popup.messageText->text, "Name taken;\nDisconnected.");
  popup.panel->SetActive(false);
  popup.Show("Outdated client");
  EXPECT_EQ(popup.messageText->text, "Outdated client");
  EXPECT_TRUE(Shown(popup.panel));
}

TEST_F(DialogsTest, TheConfirmButtonRunsTheLastQuestionsActionAlone) {
  auto& confirmation = Make<UIConfirmation>("Confirmation");
  auto& button = AddRect("Confirm", canvas).sceneObject().AddComponent<ui::Button>();
  confirmation.confirmButton = button;
  std::vector<std::string> ran;
  confirmation.Show("Delete Aria?", [&] { ran.push_back("Aria"); });
  // Had the first action stayed registered, the click would record Aria as well as Borin.
  confirmation.Show("Delete Borin?", [&] { ran.push_back("Borin"); });
  EXPECT_EQ(confirmation.messageText->text, "Delete Borin?");
  EXPECT_TRUE(Shown(confirmation.panel));
  button.onClick.Invoke();
  EXPECT_EQ(ran, (std::vector<std::string>{"Borin"}));
}

TEST_F(DialogsTest, TheRatePanelOpensThirtySecondsAfterTheLastAsking) {
  auto& rate = Make<UIRateApp>("Rate");
  rate.Show();
  Seconds(20);
  rate.Show();
  // At 40 seconds the first request would have opened the panel; the second, made at 20, is due at
  // 50.
  Seconds(20);
  EXPECT_FALSE(Shown(rate.panel));
  Seconds(11);
  EXPECT_TRUE(Shown(rate.panel));
}

}  // namespace
}  // namespace kv
