#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace ui {
class Button;
class Text;
}  // namespace ui

namespace kv {

// A patcher error: its text, a close button that quits, and a retry button when
// there is something to try again.
class ErrorWindow : public engine::Component {
 public:
  engine::Ref<ui::Text> errorText;
  engine::Ref<ui::Button> closeButton;
  engine::Ref<ui::Button> retryButton;

  static void OnButtonClose();
  // Without a retry the retry button is hidden; with one, it hides the window and retries.
  void Show(const std::string& errorMessage, std::function<void()> retry = {});

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;
};

}  // namespace kv
