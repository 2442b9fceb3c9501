/*
 * Passes drags and the close click on to the parent object, which is the window looked up once in
 * Awake, and then moves, hides or destroys it. Without a parent nothing happens.
 */
#include "hud/common/UIWindow.h"

#include "engine/scene/World.h"
#include "ui/events/PointerEventData.h"

namespace kv {

void UIWindow::Awake() { window = transform().parent(); }

void UIWindow::HandleDrag(ui::PointerEventData& event, bool move) {
  engine::Transform* moved = window.get();
  if (!moved) return;
  // The message carries a pointer to the event and goes out before the window moves.
  moved->sceneObject().SendMessage("OnWindowDrag", &event);
  if (move)
    moved->position(moved->position() + moved->rotation() * engine::Vector3{event.delta.x, event.delta.y, 0});
}

void UIWindow::OnClose() {
  engine::Transform* closed = window.get();
  if (!closed) return;
  // Sent first, while the window is not yet hidden or destroyed by this call; DoNothing sends it
  // too.
  closed->sceneObject().SendMessage("OnWindowClose");
  if (onClose == CloseOption::DeactivateWindow) closed->sceneObject().SetActive(false);
  else if (onClose == CloseOption::DestroyWindow) engine::Destroy(closed->sceneObject());
}

bool UIWindow::HandleMessage(std::string_view name, const engine::MessageArg& arg) {
  if (name != "OnClose") return Component::HandleMessage(name, arg);
  OnClose();
  return true;
}

void UIWindow::Fields(engine::FieldVisitor& visitor) { visitor.Field("onClose", onClose); }

}  // namespace kv
