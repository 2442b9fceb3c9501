#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Message.h"
#include "engine/scene/Object.h"
#include "engine/runtime/Routine.h"

namespace engine {

class Collider2D;
class FieldVisitor;
class SceneObject;
class Transform;
class World;

// A part of a scene object's behaviour. The engine calls its life steps in this
// order: creation (Awake), enable, start (before its first frame step), the fixed,
// per-frame and late-frame steps, disable, destruction; and trigger contacts.
//
// A class that does not override one of the fixed, per-frame and late-frame
// steps costs that step nothing (the base step, which a class cannot call,
// tells the world so the first time it runs). A component with nothing to do
// may sleep: the per-frame step leaves it out until something wakes it.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& sceneObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const { return *world_; }
  // The scene object's name.
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void enabled(bool value);
  bool isActiveAndEnabled() const;
  // Destruction has been asked for; the component stays usable until the frame ends.
  bool isDestroying() const { return destroying_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Routines run until their first wait at once, then once a frame after the
  // per-frame step; they stop when the object is deactivated or destroyed.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Calls by name after a delay, once or repeatedly; the name is what cancels them.
  void Invoke(std::string name, float delay, std::function<void()> call);
  void InvokeRepeating(std::string name, float delay, float repeatRate, std::function<void()> call);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

  // Back into the per-frame step: this frame's, when it has not reached the component yet.
  void Wake();
  bool isAsleep() const { return asleep_; }

  // Asks the memory for the lines this component's invocations read, without
  // reading them: the scheduler calls it a few invocations before one of the
  // component's runs, first with step 0 (its own lines), then with step 1
  // (lines its own lines point to, which step 0 brought in). A frame's many
  // small ticks then wait for their misses together instead of one by one.
  virtual void PrefetchForInvocation(int step) const { (void)step; }

  // The editor-set fields, described once for loading and copying.
  virtual void Fields(FieldVisitor& visitor);
  // A by-name message: true when this component has a handler of that name.
  virtual bool HandleMessage(std::string_view name, const MessageArg& arg);

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
  virtual void OnTriggerStay2D(Collider2D& other) { (void)other; }
  virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }
  // The object's layer changed.
  virtual void OnLayerChanged() {}

  // Leaves the component out of the per-frame step until Wake, or until the
  // world's real time (Time::unscaledTime) reaches `until`; its other steps go on.
  void Sleep(double until = std::numeric_limits<double>::infinity());
  // Leaves the fixed step out for good, as for a class that does not override
  // it: for one whose fixed step can have nothing to do on this object.
  void LeaveFixedStep();

 private:
  friend class SceneObject;
  friend class World;
  friend class LifeSteps;

  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  // The base of a step ran: the class does not override it.
  void StepUnused(std::uint8_t step);

  // The owner's world, kept beside it: read in every step. First, so that it
  // shares the line of the object's head in three of four 16-byte placements.
  World* world_ = nullptr;
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool destroying_ = false;
  bool asleep_ = false;
  std::uint8_t unusedSteps_ = 0;  // the world's step bits
  std::uint8_t listed_ = 0;       // the world's step lists that hold it, by step bit
  std::size_t worldIndex_ = 0;  // slot in the world's step list
  double sleepUntil_ = 0;  // while asleep
  // The earliest wake-up the world holds for this component; infinity for none.
  double queuedWakeUp_ = std::numeric_limits<double>::infinity();
};

// The engine's side door to the life steps: the world and the physics layer call
// them through here, each call guarded so that a fault in one component is logged
// and does not stop the frame.
class LifeSteps {
 public:
  static void Awake(Component& c);
  static void Enable(Component& c);
  static void Disable(Component& c);
  static void Start(Component& c);
  static void FixedUpdate(Component& c);
  static void Update(Component& c);
  static void LateUpdate(Component& c);
  static void Destroy(Component& c);
  static void TriggerEnter(Component& c, Collider2D& other);
  static void TriggerStay(Component& c, Collider2D& other);
  static void TriggerExit(Component& c, Collider2D& other);
  // Runs a step of a component, logging what it raises. The step's name is
  // read only then (a repeating invocation's lies apart from what each call reads).
  template <class Step, class Body>
  static void Guard(const Component& c, const Step& step, Body&& body) {
    try {
      body();
    } catch (const std::exception& error) {
      ReportFault(c, step, error.what());
    } catch (...) {
      ReportFault(c, step, "unknown error");
    }
  }

 private:
  static void ReportFault(const Component& c, std::string_view step, std::string_view what);
};

}  // namespace engine

#include "engine/scene/SceneObject.h"

namespace engine {

inline Transform& Component::transform() const { return owner_->transform(); }

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return owner_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
