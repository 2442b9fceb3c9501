/*
 * Shows a patcher error and turns its two buttons into either the end of the program or another
 * attempt.
 */
#include "connection/ErrorWindow.h"

#include "engine/assets/Fields.h"
#include "engine/runtime/Application.h"
#include "hud/common/UIUtils.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Text.h"

namespace kv {

void ErrorWindow::OnButtonClose() { engine::Application::Quit(0); }

void ErrorWindow::Awake() {
  if (ui::Button* close = closeButton.get()) close->onClick.AddListener([] { OnButtonClose(); });
}

void ErrorWindow::Show(const std::string& errorMessage, std::function<void()> retry) {
  if (ui::Text* label = errorText.get()) label->text = errorMessage;
  if (ui::Button* again = retryButton.get()) {
    // An empty std::function converts to false, which hides the button.
    again->sceneObject().SetActive(static_cast<bool>(retry));
    UIUtils::BindClick(again, [this, retry = std::move(retry)] {
      // Hiding comes before the retry, so that a retry which fails at once and calls Show again
      // leaves the window visible.
      sceneObject().SetActive(false);
      if (retry) retry();
    });
  }
  sceneObject().SetActive(true);
}

void ErrorWindow::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("errorText", errorText);
  visitor.Field("closeButton", closeButton);
  visitor.Field("retryButton", retryButton);
}

}  // namespace kv
