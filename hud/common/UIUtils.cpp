/*
 * Stateless helpers for windows: they match a parent's row count to a list, drop the UI selection,
 * tell whether a text field has the keyboard and rebind button clicks.
 */
#include "hud/common/UIUtils.h"

#include <algorithm>

#include "engine/assets/Template.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "core/support/Extensions.h"
#include "ui/events/EventSystem.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/InputField.h"

namespace kv {

void UIUtils::BalancePrefabs(const engine::Template& prefab, int amount, engine::Transform& parent) {
  // A negative amount counts as 0 and empties the parent.
  amount = std::max(amount, 0);
  engine::World& world = parent.sceneObject().world();
  // With 3 children and an amount of 5 this adds the rows 3 and 4; with an amount of 2 it adds
  // none and the loop below destroys row 2.
  for (int i = parent.childCount(); i < amount; ++i) {
    engine::Transform& row = world.Instantiate(prefab, {}, engine::Quaternion::identity(), &parent).transform();
    row.localPosition(prefab.root().position);  // the row's place comes from its parent
    row.localRotation(prefab.root().rotation);
  }
  for (int i = parent.childCount() - 1; i >= amount; --i) world.Destroy(parent.GetChild(i).sceneObject());
}

void UIUtils::DeselectCarefully() {
  const engine::Input& input = engine::Input::Current();
  if (input.GetMouseButton(0) || input.GetMouseButton(1) || input.GetMouseButton(2)) return;
  ui::EventSystem::Current().SetSelectedGameObject(nullptr);
}

bool UIUtils::AnyInputActive() {
  const auto& selectables = ui::EventSystem::Current().selectables();
  return std::any_of(selectables.begin(), selectables.end(), [](const ui::Selectable* selectable) {
    // Focus on another kind of selectable does not count, and with no selectables the answer is
    // false.
    return dynamic_cast<const ui::InputField*>(selectable) && selectable->HasTextFocus();
  });
}

void UIUtils::BindClick(ui::Button* button, std::function<void()> action) {
  if (button) Extensions::SetListener(button->onClick, std::move(action));
}

}  // namespace kv
