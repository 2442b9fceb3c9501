/*
 * Lets one slot be dragged onto another and turns the outcome into a message to the local player's
 * object. The slot where the drag began creates, moves and destroys the picture, while the slot
 * under the pointer handles the drop. The two meet in draggedToSlot: OnDrop sets it on the source,
 * and the source's OnEndDrag reads it to tell a drop on a slot from a release over nothing. The
 * drop therefore has to be delivered before the end of the drag.
 */
#include "hud/UIDragAndDropable.h"

#include <string>
#include <vector>

#include "core/support/Extensions.h"
#include "engine/assets/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "player/Player.h"
#include "player/visuals/LocalPlayer.h"
#include "ui/rect/RectTransform.h"
#include "ui/widgets/Image.h"

namespace kv {
namespace {

std::int32_t SlotIndex(const engine::SceneObject& slot) { return Extensions::ToInt(slot.name()); }

void SendToLocalPlayer(engine::World& world, const std::string& message, const engine::MessageArg& arg) {
  if (Player* player = LocalPlayer(world)) player->sceneObject().SendMessage(message, arg);
}

}  // namespace

void UIDragAndDropable::OnBeginDrag(ui::PointerEventData& event) {
  if (!dragable || event.button != button) return;
  const ui::Image* image = GetComponent<ui::Image>();
  engine::SceneObject& copy = world().CreateObject("Dragged", transform().parent());
  ui::RectTransform& rect = copy.AddComponent<ui::RectTransform>();
  rect.sizeDelta(GetComponent<ui::RectTransform>() ? GetComponent<ui::RectTransform>()->sizeDelta() : engine::Vector2{});
  ui::Image& shown = copy.AddComponent<ui::Image>();
  if (image) shown.sprite = image->sprite;
  // The picture must not catch the drop meant for the slot under it.
  shown.raycastTarget = false;
  picture_ = &rect;
  copy.transform().position({event.position.x, event.position.y, 0});
}

void UIDragAndDropable::OnDrag(ui::PointerEventData& event) {
  if (picture_) picture_->transform().position({event.position.x, event.position.y, 0});
}

void UIDragAndDropable::OnEndDrag(ui::PointerEventData& event) {
  // The picture goes before the button is tested, so it never outlives the drag's end.
  if (picture_) world().Destroy(picture_->sceneObject());
  picture_ = nullptr;
  const bool overInterface = static_cast<bool>(event.pointerCurrentRaycast);
  // A release over some other piece of the interface sends nothing; the slot is cleared only when
  // the pointer is over no interface at all.
  if (dragable && event.button == button && !draggedToSlot && !overInterface)
    SendToLocalPlayer(world(), "OnDragAndClear_" + sceneObject().tag(), SlotIndex(sceneObject()));
  // Left set, the mark would swallow the next release over nothing.
  draggedToSlot = false;
}

void UIDragAndDropable::OnDrop(ui::PointerEventData& event) {
  if (!dropable || event.button != button || !event.pointerDrag) return;
  auto* source = event.pointerDrag->GetComponent<UIDragAndDropable>();
  if (!source || !source->dragable) return;
  source->draggedToSlot = true;
  // A slot dropped on itself is already marked, so its drag ends with neither a drop nor a clear
  // message.
  if (source == this) return;
  SendToLocalPlayer(world(), "OnDragAndDrop_" + source->sceneObject().tag() + "_" + sceneObject().tag(),
                    std::vector<std::int32_t>{SlotIndex(source->sceneObject()), SlotIndex(sceneObject())});
}

void UIDragAndDropable::Fields(engine::FieldVisitor& visitor) {
  UiBehaviour::Fields(visitor);
  visitor.Field("button", button);
  visitor.Field("dragable", dragable);
  visitor.Field("dropable", dropable);
}

}  // namespace kv
