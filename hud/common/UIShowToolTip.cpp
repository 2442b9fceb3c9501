/*
 * Creates a tooltip copy after a delay, keeps its text current each frame and destroys it when the
 * pointer leaves or the component goes. The reference in current decides whether there is a
 * tooltip to write to or remove.
 */
#include "hud/common/UIShowToolTip.h"

#include "engine/assets/Fields.h"
#include "engine/scene/World.h"
#include "ui/widgets/Text.h"

namespace kv {

void UIShowToolTip::ShowToolTip(float delay) { Invoke("CreateToolTip", delay, [this] { CreateToolTip(); }); }

void UIShowToolTip::CreateToolTip() {
  // A tooltip already on show stops a second copy, which would replace the only reference to the
  // first.
  if (!tooltipPrefab || current) return;
  engine::SceneObject& copy = world().Instantiate(*tooltipPrefab, transform().position(), engine::Quaternion::identity());
  copy.transform().SetParent(&transform().root(), true);
  copy.transform().SetAsLastSibling();
  current = copy;
  WriteText();
}

void UIShowToolTip::DestroyToolTip() {
  // A pointer that leaves before the delay is over would otherwise still get its tooltip.
  CancelInvoke("CreateToolTip");
  if (engine::SceneObject* shown = current.get()) engine::Destroy(*shown);
  current.reset();
}

void UIShowToolTip::OnPointerEnter(ui::PointerEventData&) { ShowToolTip(kDelay); }

void UIShowToolTip::OnPointerExit(ui::PointerEventData&) { DestroyToolTip(); }

void UIShowToolTip::Update() { WriteText(); }

void UIShowToolTip::WriteText() const {
  engine::SceneObject* shown = current.get();
  if (!shown) return;
  for (engine::Transform* child : shown->transform().children())
    if (auto* label = child->sceneObject().GetComponentInChildren<ui::Text>(true)) {
      // The first child with a label gets the text, and only when it differs.
      if (label->text != text) label->text = text;
      return;
    }
}

void UIShowToolTip::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("tooltipPrefab", tooltipPrefab);
  visitor.Field("text", text);
}

}  // namespace kv
