/*
 * Turns a delay and a duration into a rate and a time window: Begin fixes both, and a derived
 * component asks Begun or Running before applying perSecond.
 */
#include "player/visuals/DelayedChange.h"

#include "engine/assets/Fields.h"
#include "engine/runtime/Time.h"

namespace kv {

void DelayedChange::Begin(float amount) {
  // An amount of 3 over a duration of 2 gives 1.5 a second; duration divides here, so it must not
  // be 0.
  perSecond = amount / duration;
  startTime = engine::Time::time() + delay;
}

bool DelayedChange::Begun() const { return engine::Time::time() >= startTime; }

bool DelayedChange::Running() const { return Begun() && engine::Time::time() <= startTime + duration; }

void DelayedChange::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("delay", delay);
  visitor.Field("duration", duration);
}

}  // namespace kv
