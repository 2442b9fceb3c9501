#pragma once

#include <functional>

namespace engine {
class Template;
class Transform;
}  // namespace engine

namespace ui {
class Button;
}

namespace kv {

// Helpers every window uses.
class UIUtils {
 public:
  // Leaves exactly `amount` children under `parent`: copies of `prefab` are added
  // at the end, surplus children from the end are destroyed (at the end of the
  // frame; until then they are still there, past `amount`). Rows are created or
  // destroyed only when the count changes.
  static void BalancePrefabs(const engine::Template& prefab, int amount, engine::Transform& parent);
  // Clears the UI selection (after a text was submitted) unless a mouse button is
  // held.
  static void DeselectCarefully();
  // A text input field has the keyboard: keyboard shortcuts keep quiet.
  static bool AnyInputActive();
  // Gives the button, when there is one, this one click action in place of the
  // ones code gave it before (its template's calls stay): windows rebind their
  // buttons every frame this way.
  static void BindClick(ui::Button* button, std::function<void()> action);
};

}  // namespace kv
