/*
 * Finds or adds the entry of an event type, and runs the matching entries when that event arrives.
 */
#include "ui/widgets/EventTrigger.h"

#include "engine/assets/Fields.h"

namespace ui {

void EventTrigger::Entry::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("eventID", eventID);
  visitor.Field("callback", callback.persistentCalls);
}

// The reference points into the vector, so adding another entry may invalidate it; use it at once.
UiEvent<PointerEventData*>& EventTrigger::On(EventTriggerType type) {
  for (Entry& entry : triggers)
    if (entry.eventID == type) return entry.callback;
  triggers.push_back({type, {}});
  return triggers.back().callback;
}

void EventTrigger::Run(EventTriggerType type, PointerEventData& event) {
  // By index: a callback may add entries.
  for (std::size_t i = 0; i < triggers.size(); ++i)
    if (triggers[i].eventID == type) triggers[i].callback.Invoke(&event);
}

void EventTrigger::Fields(engine::FieldVisitor& visitor) { visitor.Field("triggers", triggers); }

}  // namespace ui
