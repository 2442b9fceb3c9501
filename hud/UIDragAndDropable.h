#pragma once

#include "engine/scene/Object.h"
#include "ui/UiBehaviour.h"
#include "ui/events/EventHandlers.h"
#include "ui/events/PointerEventData.h"

namespace ui {
class RectTransform;
}

namespace kv {

// A slot of a window that can be dragged onto another: a drop becomes the
// local player's message "OnDragAndDrop_" + source tag + "_" + target tag with
// {source index, target index}, a drag let go over nothing "OnDragAndClear_" +
// tag with the index. A slot's index is its object's name; its kind, its tag.
class UIDragAndDropable : public ui::UiBehaviour,
                          public ui::BeginDragHandler,
                          public ui::DragHandler,
                          public ui::EndDragHandler,
                          public ui::DropHandler {
 public:
  ui::InputButton button = ui::InputButton::Left;
  bool dragable = true;
  bool dropable = true;
  // Set by the slot it was dropped on, until its drag ends.
  bool draggedToSlot = false;

  void OnBeginDrag(ui::PointerEventData& event) override;
  void OnDrag(ui::PointerEventData& event) override;
  void OnEndDrag(ui::PointerEventData& event) override;
  void OnDrop(ui::PointerEventData& event) override;
  void Fields(engine::FieldVisitor& visitor) override;

 private:
  // The picture that follows the pointer while dragging.
  engine::Ref<ui::RectTransform> picture_;
};

}  // namespace kv
