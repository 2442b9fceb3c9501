#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "ui/events/EventHandlers.h"
#include "ui/events/PointerEventData.h"

namespace kv {

// A slot that can be dragged onto another slot. The slot object's name is its
// index and its tag its kind; a drop sends the local player
// "OnDragAndDrop_<source tag>_<target tag>" with {source index, target index}, and
// a drag let go over no UI element sends "OnDragAndClear_<tag>" with the index.
class UIDragAndDropable : public engine::Component,
                          public ui::BeginDragHandler,
                          public ui::DragHandler,
                          public ui::EndDragHandler,
                          public ui::DropHandler {
 public:
  ui::InputButton button = ui::InputButton::Left;
  const engine::Template* drageePrefab = nullptr;
  // The picture that follows the pointer while a drag runs, or none; one drag at a time.
  static inline engine::Ref<engine::SceneObject> currentlyDragged;
  bool dragable = true;
  bool dropable = true;
  bool draggedToSlot = false;

  // The slot's index: its object's name as a decimal number, 0 when it is none.
  std::int32_t SlotIndex() const;

  void OnBeginDrag(ui::PointerEventData& event) override;
  void OnDrag(ui::PointerEventData& event) override;
  void OnEndDrag(ui::PointerEventData& event) override;
  void OnDrop(ui::PointerEventData& event) override;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void OnDisable() override { DestroyDragged(); }
  void OnDestroy() override { DestroyDragged(); }

 private:
  bool Takes(const ui::PointerEventData& event) const { return dragable && event.button == button; }
  void SetButtonInteractable(bool value) const;
  // The message goes to the local player's object; without one, nowhere.
  void SendToLocalPlayer(const std::string& message, const engine::MessageArg& arg) const;
  static void DestroyDragged();
};

}  // namespace kv
