/*
 * Turns the pointer handler interfaces into data: each override passes its own event type to Run,
 * which invokes the entries registered for that type. Entries come from the visited fields or from
 * On, and both share the one public vector, so code may also edit it directly.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "ui/UiBehaviour.h"
#include "ui/events/EventHandlers.h"
#include "ui/events/UiEvent.h"

namespace ui {

// The order must match kEventTriggerTypeNames position by position: BeginDrag is 5 here and the
// name at index 5 there. A new type goes into both at the same place, and needs a handler below
// that runs it.
enum class EventTriggerType : std::int32_t {
  PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag, Drop, Scroll,
};

// Callbacks per pointer event of one element, set in its template or by code: each
// entry names an event and what runs on it. Clearing the entries (or an entry's
// listeners) stops them.
class EventTrigger : public UiBehaviour,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler,
                     public DropHandler,
                     public ScrollHandler {
 public:
  // Two entries may name the same type. Run then invokes both in vector order, while On returns
  // the first.
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    UiEvent<PointerEventData*> callback;

    void Fields(engine::FieldVisitor& visitor);
  };
  std::vector<Entry> triggers;

  // The entry of the event, added when missing.
  UiEvent<PointerEventData*>& On(EventTriggerType type);

  // An event without a matching entry simply runs nothing.
  void OnPointerEnter(PointerEventData& event) override { Run(EventTriggerType::PointerEnter, event); }
  void OnPointerExit(PointerEventData& event) override { Run(EventTriggerType::PointerExit, event); }
  void OnPointerDown(PointerEventData& event) override { Run(EventTriggerType::PointerDown, event); }
  void OnPointerUp(PointerEventData& event) override { Run(EventTriggerType::PointerUp, event); }
  void OnPointerClick(PointerEventData& event) override { Run(EventTriggerType::PointerClick, event); }
  void OnBeginDrag(PointerEventData& event) override { Run(EventTriggerType::BeginDrag, event); }
  void OnDrag(PointerEventData& event) override { Run(EventTriggerType::Drag, event); }
  void OnEndDrag(PointerEventData& event) override { Run(EventTriggerType::EndDrag, event); }
  void OnDrop(PointerEventData& event) override { Run(EventTriggerType::Drop, event); }
  void OnScroll(PointerEventData& event) override { Run(EventTriggerType::Scroll, event); }
  void Fields(engine::FieldVisitor& visitor) override;

 private:
  void Run(EventTriggerType type, PointerEventData& event);
};

// Ten names for ten enumerators; the array size has to grow with the enum.
inline constexpr std::array<std::string_view, 10> kEventTriggerTypeNames{
    "PointerEnter", "PointerExit", "PointerDown", "PointerUp", "PointerClick",
    "BeginDrag",    "Drag",        "EndDrag",     "Drop",      "Scroll"};

}  // namespace ui

// Stands outside `ui` because a specialization must be declared in a namespace that encloses its
// template.
template <>
struct engine::EnumText<ui::EventTriggerType> : engine::EnumNames<ui::EventTriggerType, ui::kEventTriggerTypeNames> {};
