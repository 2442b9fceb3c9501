/*
 * Drags a copy of drageePrefab that wears the slot's sprite, and reports the outcome to the local
 * player's object as a message with slot indexes. The drag handlers run on the source slot and
 * OnDrop on the target, which marks the source's draggedToSlot. The source's OnEndDrag reads and
 * clears that mark, so the drop has to arrive before it. The slot's button is not interactable
 * from the start of a drag until OnEndDrag restores it.
 */
#include "hud/common/UIDragAndDropable.h"

#include <charconv>
#include <vector>

#include "connection/NetworkManagerMMO.h"
#include "engine/assets/Fields.h"
#include "engine/scene/World.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Image.h"

namespace kv {

std::int32_t UIDragAndDropable::SlotIndex() const {
  const std::string& text = name();
  std::int32_t index = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), index);
  // The whole name must be a number that fits: "12" gives 12, while "12a", an empty name and
  // "99999999999" give 0, the same as a slot named "0".
  return result.ec == std::errc() && result.ptr == text.data() + text.size() ? index : 0;
}

void UIDragAndDropable::OnBeginDrag(ui::PointerEventData& event) {
  if (!Takes(event) || !drageePrefab) return;
  // A picture left from an earlier drag has to go before currentlyDragged is overwritten, since
  // that reference is what DestroyDragged uses to find it.
  DestroyDragged();
  engine::SceneObject& copy = world().Instantiate(*drageePrefab, transform().position(), engine::Quaternion::identity());
  currentlyDragged = copy;
  auto* picture = copy.GetComponentInChildren<ui::Image>(true);
  auto* own = GetComponent<ui::Image>();
  if (picture && own) picture->sprite = own->sprite;
  // The move to the root comes first because the last-sibling order applies among the children of
  // the current parent.
  copy.transform().SetParent(&transform().root(), true);
  copy.transform().SetAsLastSibling();  // drawn over everything
  SetButtonInteractable(false);
}

void UIDragAndDropable::OnDrag(ui::PointerEventData& event) {
  if (!Takes(event)) return;
  if (engine::SceneObject* dragged = currentlyDragged.get())
    dragged->transform().position({event.position.x, event.position.y, 0});
}

void UIDragAndDropable::OnEndDrag(ui::PointerEventData& event) {
  // Done ahead of the Takes test, so the picture disappears even when the rest of the handler is
  // skipped.
  DestroyDragged();
  if (!Takes(event)) return;
  if (!draggedToSlot && !event.pointerCurrentRaycast)
    SendToLocalPlayer("OnDragAndClear_" + sceneObject().tag(), SlotIndex());
  draggedToSlot = false;
  SetButtonInteractable(true);
}

void UIDragAndDropable::OnDrop(ui::PointerEventData& event) {
  if (!dropable || event.button != button || !event.pointerDrag) return;
  auto* source = event.pointerDrag->GetComponent<UIDragAndDropable>();
  if (!source || !source->dragable) return;
  source->draggedToSlot = true;
  // The mark set above still stands for a slot dropped on itself, so OnEndDrag will not send a
  // clear.
  if (source == this) return;
  SendToLocalPlayer("OnDragAndDrop_" + source->sceneObject().tag() + "_" + sceneObject().tag(),
                    std::vector<std::int32_t>{source->SlotIndex(), SlotIndex()});
}

void UIDragAndDropable::SetButtonInteractable(bool value) const {
  if (auto* slotButton = GetComponent<ui::Button>()) slotButton->interactable = value;
}

void UIDragAndDropable::SendToLocalPlayer(const std::string& message, const engine::MessageArg& arg) const {
  // With no local player the message is silently dropped.
  if (engine::SceneObject* player = NetworkManagerMMO::LocalPlayer(world())) player->SendMessage(message, arg);
}

void UIDragAndDropable::DestroyDragged() {
  if (engine::SceneObject* dragged = currentlyDragged.get()) engine::Destroy(*dragged);
  currentlyDragged.reset();
}

void UIDragAndDropable::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("button", button);
  visitor.Field("drageePrefab", drageePrefab);
  visitor.Field("dragable", dragable);
  visitor.Field("dropable", dropable);
}

}  // namespace kv
