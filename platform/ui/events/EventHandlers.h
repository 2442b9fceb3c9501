#pragma once

namespace ui {

class BaseEventData;
class PointerEventData;

// What a component implements to take an event. The event system delivers an event
// to the enabled components of one object that implement its handler: the object
// hit, or the nearest object above it that has such a component.

class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& event) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& event) = 0;
};
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& event) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& event) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& event) = 0;
};
// Told at the press, before any drag starts: may turn the drag threshold off.
class InitializePotentialDragHandler {
 public:
  virtual ~InitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& event) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& event) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData& event) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& event) = 0;
};
class DropHandler {
 public:
  virtual ~DropHandler() = default;
  virtual void OnDrop(PointerEventData& event) = 0;
};
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(PointerEventData& event) = 0;
};
class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  virtual void OnSelect(BaseEventData& event) = 0;
};
class DeselectHandler {
 public:
  virtual ~DeselectHandler() = default;
  virtual void OnDeselect(BaseEventData& event) = 0;
};
// Told once a frame while its object is selected (text fields read their keys here).
class UpdateSelectedHandler {
 public:
  virtual ~UpdateSelectedHandler() = default;
  virtual void OnUpdateSelected(BaseEventData& event) = 0;
};
// The selected object on Return.
class SubmitHandler {
 public:
  virtual ~SubmitHandler() = default;
  virtual void OnSubmit(BaseEventData& event) = 0;
};

}  // namespace ui
