#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/runtime/Clock.h"
#include "engine/scene/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/StepList.h"
#include "engine/runtime/Time.h"
#include "engine/math/Vector3.h"
#include "engine/scene/WorldSystem.h"

namespace engine {

class Input;
class Preferences;
class Scene;
class Template;

// One running scene: its objects, its frame loop, its time, randomness and input.
// A process may run several (a server and clients in one test); the one stepping
// now is the current world, which the static accessors (Time, Random, Input) read.
class World {
 public:
  explicit World(std::string name, const Clock& clock = SteadyClock::Shared());
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  const std::string& name() const { return name_; }

  // The world stepping now; outside any step, the innermost Scope's, else a
  // process-wide default world.
  static World& Current();
  class Scope {
   public:
    explicit Scope(World& world);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    World* previous_;
  };

  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  // A copy of the template, named after it plus "(Clone)", at the given pose.
  SceneObject& Instantiate(const Template& prototype, const Vector3& position = {},
                           const Quaternion& rotation = Quaternion::identity(), Transform* parent = nullptr);
  // Builds the scene's objects under their own names and tells the systems, so that
  // they read the scene's sections (the navigation mesh).
  void LoadScene(const Scene& scene);
  const std::vector<const Scene*>& loadedScenes() const { return loadedScenes_; }

  // Destruction happens at the end of the frame (or after the delay); asking twice
  // is harmless, and the object stays valid until then.
  void Destroy(SceneObject& object, float delay = 0);
  void Destroy(Component& component, float delay = 0);
  // Destroys at once: for tear-down and tools, never from a life step.
  void DestroyImmediate(SceneObject& object);
  // How many objects and components have been destroyed so far: pointers into
  // the world found earlier still hold while this stays.
  std::uint64_t destructions() const { return destructions_; }
  // How many components have joined the world so far: with destructions(), the
  // same two readings mean the same set of objects and components.
  std::uint64_t additions() const { return additions_; }
  // Changes whenever what takes part in a frame, or on which layer, may have: an
  // object's active state in the hierarchy or its layer, a component's enabled
  // flag, a destruction asked for. Equal readings mean the same objects and
  // components are active, on the same layers.
  std::uint64_t presenceChanges() const { return presenceChanges_; }

  // One frame: read the clock, start new components, fixed steps, per-frame step,
  // invocations and routines, late-frame step, then destruction.
  void Step();

  const FrameTime& time() const { return time_; }
  FrameTime& time() { return time_; }
  const Clock& clock() const { return clock_; }
  Random& random() { return random_; }
  Input& input() { return *input_; }
  Scheduler& scheduler() { return scheduler_; }
  // The preferences this world reads and writes: the process's store unless a
  // test gives it its own.
  Preferences& preferences();
  void preferences(Preferences& store) { preferences_ = &store; }

  // A per-world service created on first use; one that is a WorldSystem joins the frame.
  template <class T>
  T& Get() {
    if (T* found = Find<T>()) return *found;
    auto created = std::make_shared<T>(*this);
    T& service = *created;
    const std::size_t slot = ServiceSlot<T>();
    if (services_.size() <= slot) services_.resize(slot + 1, nullptr);
    services_[slot] = &service;
    serviceOrder_.push_back(created);
    if constexpr (std::is_base_of_v<WorldSystem, T>) {
      systems_.push_back(&service);
      for (const Scene* scene : loadedScenes_) service.SceneLoaded(*scene);  // a system that comes late
    }
    return service;
  }
  template <class T>
  T* Find() const {
    const std::size_t slot = ServiceSlot<T>();
    return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
  }

  // Every object of the world, in creation order (children included).
  std::vector<SceneObject*> objects() const;
  SceneObject* FindObject(std::string_view name) const;  // active objects only
  SceneObject* FindWithTag(std::string_view tag) const;   // active objects only
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& object : objects_) {
      if (!object || object->isDestroying() || (!includeInactive && !object->activeInHierarchy())) continue;
      if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
      if (!object || object->isDestroying() || (!includeInactive && !object->activeInHierarchy())) continue;
      for (T* c : object->GetComponents<T>()) found.push_back(c);
    }
    return found;
  }

 private:
  friend class SceneObject;
  friend class Component;
  friend class LifeSteps;

  // The per-frame steps a component takes part in, one bit each.
  enum StepBit : std::uint8_t { kFixedStep = 1, kUpdateStep = 2, kLateStep = 4 };

  // Each service type has one slot in every world, numbered on first use in the process.
  static std::size_t NextServiceSlot();
  template <class T>
  static std::size_t ServiceSlot() {
    static const std::size_t slot = NextServiceSlot();
    return slot;
  }

  void Register(Component& component);
  // Works out again which steps the component takes: after it started, was
  // enabled or disabled, went to sleep or woke, was marked for destruction, or
  // its object's active state in the hierarchy changed.
  void Restep(Component& component);
  void Sleep(Component& component, double until);
  void WakeDue();
  // By index: a system's step may create another system.
  template <class Step>
  void ForEachSystem(Step step) {
    for (std::size_t i = 0; i < systems_.size(); ++i) step(*systems_[i]);
  }
  void RunPendingStarts();
  void ForEachActive(StepBit bit, void (*step)(Component&));
  // Lets go of the list's members that no longer take its step.
  void DropStale(StepList& list, StepBit bit);
  // Marks the object and its descendants, children first; returns them in that order.
  std::vector<SceneObject*> MarkDestroying(SceneObject& object);
  void DestroyPending();
  void DestroyNow(SceneObject& object);
  void DestroyNow(Component& component);
  void CollectDueDelayedDestroys();
  void CompactComponents();
  void CompactObjects();

  std::string name_;
  const Clock& clock_;
  double lastClockReading_;
  double startReading_;
  FrameTime time_;
  double fixedAccumulator_ = 0;
  Random random_;
  std::unique_ptr<Input> input_;
  Preferences* preferences_ = nullptr;
  Scheduler scheduler_{*this};
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> components_;      // in creation order; stepped each frame
  std::vector<std::uint8_t> steps_;         // beside each component, the steps it takes now
  StepList stepLists_[3];                   // by step bit, lowest first
  std::vector<Ref<Component>> pendingStart_;  // a destroyed one reads as none and is dropped
  // Whether anything a waiting start depends on (a registration, a wake, an
  // enabled, active or destroying state) may have changed since the last look:
  // components of objects that stay inactive then cost nothing per frame.
  bool pendingStartsStale_ = true;
  std::vector<Object*> pendingDestroy_;     // scene objects and components
  struct DelayedDestroy {
    Object* target;
    std::shared_ptr<Lifetime> lifetime;
    double at;
  };
  std::vector<DelayedDestroy> delayedDestroy_;
  struct WakeUp {
    double at;
    Ref<Component> component;
  };
  std::vector<WakeUp> wakeUps_;  // a heap, the earliest first
  std::vector<void*> services_;  // by service slot
  std::vector<std::shared_ptr<void>> serviceOrder_;  // torn down in reverse
  std::vector<WorldSystem*> systems_;
  std::vector<const Scene*> loadedScenes_;
  std::uint64_t destructions_ = 0;
  std::uint64_t additions_ = 0;
  std::uint64_t presenceChanges_ = 0;
  bool componentsRemoved_ = false;
  bool objectsRemoved_ = false;
};

// The scene object's world's destruction, for code that holds only the object.
inline void Destroy(SceneObject& object, float delay = 0) { object.world().Destroy(object, delay); }
inline void Destroy(Component& component, float delay = 0) { component.world().Destroy(component, delay); }

}  // namespace engine
