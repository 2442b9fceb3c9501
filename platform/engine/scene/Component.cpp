/*
 * Passes a component's requests on to its world: routines and delayed calls go to the scheduler,
 * and changes to the enabled, sleeping, started or unused-step state are followed by Restep.
 * LifeSteps runs the virtual steps inside Guard, so an exception ends as a log line from
 * ReportFault and the caller carries on. The flags awoken_ and enableDelivered_ keep OnEnable and
 * OnDisable paired across the setter here and the activation code in SceneObject.
 */
#include "engine/scene/Component.h"

#include "engine/assets/Fields.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::name() const { return owner_->name(); }

void Component::enabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  ++world().presenceChanges_;
  world().Restep(*this);
  // Before Awake, or on an inactive object, only the flag changes; activation reads enabled_ later
  // and delivers OnEnable then.
  if (!awoken_ || destroying_ || !owner_->activeInHierarchy()) return;
  if (value && !enableDelivered_) LifeSteps::Enable(*this);
  // Setting false inside Awake finds enableDelivered_ still false, so no OnDisable runs without
  // its OnEnable.
  if (!value && enableDelivered_) LifeSteps::Disable(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

RoutineId Component::StartRoutine(Routine routine) { return world().scheduler().Start(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { world().scheduler().Stop(id); }
void Component::StopAllRoutines() { world().scheduler().StopAll(*this); }

void Component::Invoke(std::string name, float delay, std::function<void()> call) {
  world().scheduler().Invoke(*this, std::move(name), delay, 0, std::move(call));
}

void Component::InvokeRepeating(std::string name, float delay, float repeatRate, std::function<void()> call) {
  // Written as a negation so that NaN is refused too. A rate of 0 is what Invoke passes for a
  // single call.
  if (!(repeatRate > 0)) {
    Log::Error("InvokeRepeating \"{}\" on \"{}\": the repeat rate must be above 0", name, owner_->name());
    return;
  }
  world().scheduler().Invoke(*this, std::move(name), delay, repeatRate, std::move(call));
}

void Component::CancelInvoke(std::string_view name) { world().scheduler().CancelInvoke(*this, name); }
void Component::CancelInvoke() { world().scheduler().CancelInvokes(*this); }
bool Component::IsInvoking(std::string_view name) const { return world().scheduler().IsInvoking(*this, name); }

void Component::Sleep(double until) { world().Sleep(*this, until); }

void Component::Wake() {
  if (!asleep_) return;
  asleep_ = false;
  world().Restep(*this);
}

void Component::FixedUpdate() { StepUnused(World::kFixedStep); }
void Component::Update() { StepUnused(World::kUpdateStep); }
void Component::LateUpdate() { StepUnused(World::kLateStep); }

void Component::LeaveFixedStep() { StepUnused(World::kFixedStep); }

void Component::StepUnused(std::uint8_t step) {
  // Bits only accumulate here, so a step once marked unused stays marked.
  unusedSteps_ |= step;
  world().Restep(*this);
}

void Component::Fields(FieldVisitor&) {}
bool Component::HandleMessage(std::string_view, const MessageArg&) { return false; }

void LifeSteps::Awake(Component& c) {
  // Set before the body runs, so an Awake that throws is not repeated and one that sets
  // enabled(...) gets past the awoken_ check.
  c.awoken_ = true;
  c.world().pendingStartsStale_ = true;
  Guard(c, "Awake", [&] { c.Awake(); });
}

void LifeSteps::Enable(Component& c) {
  // Set first, so an OnEnable that disables its own component gets OnDisable at once, nested
  // inside it.
  c.enableDelivered_ = true;
  Guard(c, "OnEnable", [&] { c.OnEnable(); });
}

void LifeSteps::Disable(Component& c) {
  c.enableDelivered_ = false;
  Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void LifeSteps::Start(Component& c) {
  // A Start that throws still counts as started.
  c.started_ = true;
  c.world().Restep(c);
  Guard(c, "Start", [&] { c.Start(); });
}

void LifeSteps::FixedUpdate(Component& c) { Guard(c, "FixedUpdate", [&] { c.FixedUpdate(); }); }
void LifeSteps::Update(Component& c) { Guard(c, "Update", [&] { c.Update(); }); }
void LifeSteps::LateUpdate(Component& c) { Guard(c, "LateUpdate", [&] { c.LateUpdate(); }); }
void LifeSteps::Destroy(Component& c) { Guard(c, "OnDestroy", [&] { c.OnDestroy(); }); }

void LifeSteps::TriggerEnter(Component& c, Collider2D& other) {
  Guard(c, "OnTriggerEnter2D", [&] { c.OnTriggerEnter2D(other); });
}
void LifeSteps::TriggerStay(Component& c, Collider2D& other) {
  Guard(c, "OnTriggerStay2D", [&] { c.OnTriggerStay2D(other); });
}
void LifeSteps::TriggerExit(Component& c, Collider2D& other) {
  Guard(c, "OnTriggerExit2D", [&] { c.OnTriggerExit2D(other); });
}

// Needs an attached component, since the object's name is read through owner_.
void LifeSteps::ReportFault(const Component& c, std::string_view step, std::string_view what) {
  Log::Error("{} of a component on \"{}\" failed: {}", step, c.sceneObject().name(), what);
}

}  // namespace engine
