/*
 * Runs a scene frame by frame: Step turns a clock reading into time values, wakes sleepers, starts
 * components, runs the fixed, update and late passes, then destroys what was asked for. Objects
 * and components remember their place in the world's vectors as worldIndex_; destruction leaves
 * null slots there, and compaction closes them and renumbers the rest. Restep turns a component's
 * state into bits in steps_ and joins it to the step lists, while ForEachActive reads those bits
 * again before stepping a member. Destroy only marks and queues, so pointers hold through the
 * passes.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <limits>

#include "engine/input/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Preferences.h"

namespace engine {
namespace {

// One per thread, so a Scope on one thread does not change what Current answers on another.
thread_local World* current = nullptr;

// Post-order: children before their parents, so a parent outlives its children.
void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
  // For A with children B and C, and D under B, the order is D, B, C, A; walked backwards it puts
  // parents first.
  for (Transform* child : object.transform().children()) CollectSubtree(child->sceneObject(), out);
  out.push_back(&object);
}

}  // namespace

World::World(std::string name, const Clock& clock)
    : name_(std::move(name)),
      clock_(clock),
      lastClockReading_(clock.Now()),
      startReading_(lastClockReading_),
      input_(std::make_unique<Input>()) {}

World::~World() {
  Scope scope(*this);
  // The roots are gathered first because DestroyNow empties slots of objects_ and a destruction
  // step may add to it.
  std::vector<SceneObject*> roots;
  for (const auto& object : objects_)
    if (!object->transform().parent()) roots.push_back(object.get());
  for (SceneObject* root : roots) DestroyNow(*root);
  objects_.clear();
  // Services go newest first: one that fetched another in its constructor was listed after it, so
  // it is gone before the one it relies on.
  systems_.clear();
  services_.clear();  // a service going finds no other
  while (!serviceOrder_.empty()) serviceOrder_.pop_back();
}

std::size_t World::NextServiceSlot() {
  // Atomic because threads may number different service types at the same time.
  static std::atomic<std::size_t> next{0};
  return next++;
}

World& World::Current() {
  if (current) return *current;
  static World fallback("default");
  return fallback;
}

// Scopes nest like a stack: each puts back the world it found, so they must end in reverse order
// on the thread that opened them.
World::Scope::Scope(World& world) : previous_(current) { current = &world; }
World::Scope::~Scope() { current = previous_; }

Preferences& World::preferences() {
  if (preferences_) return *preferences_;
  static Preferences shared(Preferences::DefaultPath());
  return shared;
}

SceneObject& World::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name))));
  SceneObject& object = *objects_.back();
  object.worldIndex_ = objects_.size() - 1;
  // The local values stay as they are and now count relative to the parent.
  if (parent) object.transform().SetParent(parent, false);
  return object;
}

void World::Register(Component& component) {
  ++additions_;
  // components_ and steps_ grow together and share this index. The component takes no step until
  // it has started.
  component.worldIndex_ = components_.size();
  components_.push_back(&component);
  steps_.push_back(0);
  pendingStart_.emplace_back(component);
  pendingStartsStale_ = true;
}

void World::Restep(Component& c) {
  const std::size_t index = c.worldIndex_;
  if (index >= components_.size() || components_[index] != &c) return;  // not registered, or gone
  pendingStartsStale_ = true;
  std::uint8_t steps = 0;
  if (c.started_ && !c.destroying_ && c.enabled_ && c.owner_->activeInHierarchy()) {
    // A component that does not use the late step and is asleep goes from 7 to 3 to 1: sleep takes
    // away only the update step.
    steps = (kFixedStep | kUpdateStep | kLateStep) & ~c.unusedSteps_;
    if (c.asleep_) steps &= ~kUpdateStep;
  }
  steps_[index] = steps;
  // Only missing lists are joined, since a second entry would step the component twice. With steps
  // 5 and listed_ 1, joining is 4 and the list is number 2. Lost steps are not removed here:
  // erasing during a pass would shift the members under the cursor.
  for (std::uint8_t joining = steps & ~c.listed_; joining; joining &= joining - 1) {
    const int list = std::countr_zero(static_cast<unsigned>(joining));
    stepLists_[list].Join(static_cast<std::uint32_t>(index));
    c.listed_ |= static_cast<std::uint8_t>(1u << list);
  }
}

void World::Sleep(Component& c, double until) {
  c.asleep_ = true;
  c.sleepUntil_ = until;
  Restep(c);
  // One wake-up is held per component at a time, unless a sooner one is asked for.
  if (!(until < c.queuedWakeUp_)) return;
  // The older entry stays in the heap and is recognized later by its time. Queued for 10 and then
  // put to sleep until 5, the component gets a second entry, and the one for 10 is passed over.
  // Sleeping until 20 instead adds nothing here; WakeDue queues it again at 10. An infinite time
  // is never queued.
  c.queuedWakeUp_ = until;
  wakeUps_.push_back({until, Ref<Component>(c)});
  // Standard heaps keep the greatest in front, so the comparison is reversed to bring up the
  // earliest.
  std::push_heap(wakeUps_.begin(), wakeUps_.end(), [](const WakeUp& a, const WakeUp& b) { return a.at > b.at; });
}

void World::WakeDue() {
  const auto later = [](const WakeUp& a, const WakeUp& b) { return a.at > b.at; };
  // Unscaled time, so sleepers wake on schedule even when timeScale slows or stops the world.
  const double now = time_.unscaledTime;
  std::vector<WakeUp> again;
  while (!wakeUps_.empty() && wakeUps_.front().at <= now) {
    std::pop_heap(wakeUps_.begin(), wakeUps_.end(), later);
    WakeUp due = std::move(wakeUps_.back());
    wakeUps_.pop_back();
    Component* c = due.component.get();
    if (!c || due.at != c->queuedWakeUp_) continue;  // gone, or a sooner one came first
    // Infinity stands for no entry held, so the next Sleep with a finite time queues one.
    c->queuedWakeUp_ = std::numeric_limits<double>::infinity();
    if (!c->asleep_) continue;
    if (c->sleepUntil_ <= now) c->Wake();
    else again.push_back({c->sleepUntil_, std::move(due.component)});  // it slept again, for longer
  }
  for (WakeUp& wakeUp : again) {
    wakeUp.component->queuedWakeUp_ = wakeUp.at;
    wakeUps_.push_back(std::move(wakeUp));
    std::push_heap(wakeUps_.begin(), wakeUps_.end(), later);
  }
}

std::vector<SceneObject*> World::MarkDestroying(SceneObject& object) {
  std::vector<SceneObject*> subtree;
  CollectSubtree(object, subtree);
  // One count covers the whole subtree. Restep then clears the steps of each marked component, so
  // a pass under way skips those it has not reached.
  ++presenceChanges_;
  for (SceneObject* o : subtree) {
    o->destroying_ = true;
    for (const auto& c : o->components()) {
      c->destroying_ = true;
      Restep(*c);
    }
  }
  return subtree;
}

void World::Destroy(SceneObject& object, float delay) {
  if (&object.world() != this || object.isDestroying()) return;
  // A delayed target is not marked and goes on stepping until it is due. The delay runs in scaled
  // time, and the lifetime kept beside the raw pointer tells later whether the target still
  // exists.
  if (delay > 0) {
    delayedDestroy_.push_back({&object, object.lifetime(), time_.time + delay});
    return;
  }
  // Only the top object is queued; DestroyNow takes its descendants along.
  pendingDestroy_.push_back(&object);
  MarkDestroying(object);
}

void World::Destroy(Component& component, float delay) {
  if (&component.world() != this || component.isDestroying()) return;
  if (delay > 0) {
    delayedDestroy_.push_back({&component, component.lifetime(), time_.time + delay});
    return;
  }
  component.destroying_ = true;
  ++presenceChanges_;
  Restep(component);
  pendingDestroy_.push_back(&component);
}

void World::DestroyImmediate(SceneObject& object) {
  if (&object.world() != this) return;
  Scope scope(*this);
  DestroyNow(object);
  // Only objects are compacted here. Component slots stay null, with no steps, until
  // DestroyPending closes them.
  CompactObjects();
}

void World::DestroyNow(SceneObject& object) {
  ++destructions_;
  const std::vector<SceneObject*> subtree = MarkDestroying(object);
  // Disable top-down as deactivation does, then the destruction steps.
  if (object.activeInHierarchy())
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
      for (const auto& c : (*it)->components())
        if (c->enableDelivered_) LifeSteps::Disable(*c);
  // Runs after all the disable steps and before anything is freed, so a destruction step still
  // finds the whole subtree in memory. A component that never awoke gets none.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
    for (const auto& c : (*it)->components())
      if (c->awoken_) LifeSteps::Destroy(*c);
  // Without this a surviving parent would keep a pointer to a freed child.
  object.transform().DetachFromParent();
  for (SceneObject* o : subtree) {
    for (const auto& c : o->components()) {
      // Done while the component still exists to give its index. Slots are emptied, not erased, so
      // the other indices stay right until compaction.
      components_[c->worldIndex_] = nullptr;  // the scheduler drops its entries by itself
      steps_[c->worldIndex_] = 0;
      componentsRemoved_ = true;
    }
    objects_[o->worldIndex_].reset();
    objectsRemoved_ = true;
  }
}

void World::DestroyNow(Component& component) {
  ++destructions_;
  SceneObject& owner = component.sceneObject();
  if (component.enableDelivered_) LifeSteps::Disable(component);
  if (component.awoken_) LifeSteps::Destroy(component);
  components_[component.worldIndex_] = nullptr;
  steps_[component.worldIndex_] = 0;
  componentsRemoved_ = true;
  auto& list = owner.components_;
  // Last, because the component must not be touched once its owner lets go of it.
  std::erase_if(list, [&](const auto& c) { return c.get() == &component; });
}

void World::CollectDueDelayedDestroys() {
  for (auto& delayed : delayedDestroy_) {
    // The lifetime is checked before the target is touched, since the pointer may outlast the
    // object.
    if (!delayed.lifetime->alive || delayed.at > time_.time) continue;
    if (auto* object = dynamic_cast<SceneObject*>(delayed.target)) Destroy(*object);
    else if (auto* component = dynamic_cast<Component*>(delayed.target)) Destroy(*component);
    // An empty lifetime marks the entry as handled for the erase below.
    delayed.lifetime.reset();
  }
  std::erase_if(delayedDestroy_, [](const DelayedDestroy& d) { return !d.lifetime || !d.lifetime->alive; });
}

void World::DestroyPending() {
  // Destruction steps may ask for more destructions; these fill the emptied list and are carried
  // out in the same frame.
  while (!pendingDestroy_.empty()) {
    std::vector<std::pair<Object*, std::shared_ptr<Lifetime>>> batch;
    // Lifetimes are taken before the first destruction, since one target may free another of the
    // batch, such as an object and its own component.
    for (Object* target : pendingDestroy_) batch.emplace_back(target, target->lifetime());
    pendingDestroy_.clear();
    for (auto& [target, lifetime] : batch) {
      if (!lifetime->alive) continue;  // went with its parent
      if (auto* object = dynamic_cast<SceneObject*>(target)) DestroyNow(*object);
      else if (auto* component = dynamic_cast<Component*>(target)) DestroyNow(*component);
    }
  }
  CompactObjects();
  CompactComponents();
}

void World::CompactComponents() {
  if (!componentsRemoved_) return;
  componentsRemoved_ = false;
  // The step lists are laid anew from the steps, which drops their stale members.
  for (StepList& list : stepLists_) list.Clear();
  std::size_t kept = 0;
  // Moves survivors down in order: A, null, C becomes A at 0 and C at 1. Since kept never passes
  // i, no unread slot is overwritten, and the rising indices leave each list sorted, as Join's
  // binary search needs. It must not run during a pass.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c) continue;
    const std::uint8_t steps = steps_[i];
    components_[kept] = c;
    steps_[kept] = steps;
    c->worldIndex_ = kept;
    c->listed_ = steps;
    for (std::uint8_t bits = steps; bits; bits &= bits - 1)
      stepLists_[std::countr_zero(static_cast<unsigned>(bits))].members().push_back(static_cast<std::uint32_t>(kept));
    ++kept;
  }
  components_.resize(kept);
  steps_.resize(kept);
}

void World::CompactObjects() {
  if (!objectsRemoved_) return;
  objectsRemoved_ = false;
  std::erase_if(objects_, [](const auto& o) { return o == nullptr; });
  // Erasing kept the creation order but moved the objects, so their stored indices are written
  // anew.
  for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldIndex_ = i;
}

void World::RunPendingStarts() {
  if (!pendingStartsStale_) return;
  // Cleared before the look, so that a change made by a start step sets it again for the next
  // frame.
  pendingStartsStale_ = false;
  // A start step may create components; they wait for the next frame.
  std::vector<Component*> ready;
  std::erase_if(pendingStart_, [&](const Ref<Component>& pending) {
    Component* c = pending.get();
    if (!c) return true;
    if (!c->awoken_ || !c->isActiveAndEnabled() || c->destroying_) return false;
    ready.push_back(c);
    return true;
  });
  // Starts run apart from the erase because a start step may register components and so grow
  // pendingStart_.
  for (Component* c : ready) {
    // An earlier start step in this round may have marked this one for destruction.
    if (c->started_ || c->destroying_) continue;
    LifeSteps::Start(*c);
  }
}

void World::ForEachActive(StepBit bit, void (*step)(Component&)) {
  StepList& list = stepLists_[std::countr_zero(static_cast<unsigned>(bit))];
  list.Settle();
  // A reference to the vector, read by index: a join during a step may reallocate its storage.
  const std::vector<std::uint32_t>& members = list.members();
  // Components made during the pass have not started: the count is the pass's.
  const std::size_t count = components_.size();
  std::size_t stale = 0;
  // Join moves this cursor. With members 2, 5, 9 and 5 being stepped, a joining 3 pushes the
  // cursor along with 5 and waits for the next pass, while a joining 7 is stepped in this one.
  for (list.cursor = 0; list.cursor < members.size(); ++list.cursor) {
    const std::uint32_t index = members[list.cursor];
    // Members rise, so all that follow are new as well.
    if (index >= count) break;
    // A step may change what the others take: read again at each one.
    if (!(steps_[index] & bit)) {
      ++stale;
      continue;
    }
    // The steps are bound by fetching components from memory: ask for the
    // head of one a little ahead while this one runs.
    constexpr std::size_t kAhead = 4;
    if (list.cursor + kAhead < members.size()) {
      const std::uint32_t ahead = members[list.cursor + kAhead];
      if (ahead < count && (steps_[ahead] & bit)) {
        const char* head = reinterpret_cast<const char*>(components_[ahead]);
        for (int line = 0; line < 3; ++line) __builtin_prefetch(head + 64 * line);
      }
    }
    // Never null: DestroyNow clears the steps along with the slot, so a set bit means a live
    // component.
    step(*components_[index]);
  }
  // Reset before the list is trimmed; from here joins are gathered for the next Settle. Of 9
  // members, 5 stale ones trigger the trimming and 4 do not.
  list.cursor = StepList::kNoPass;
  // Sleepers and the disabled leave once they are many; they join again when they take the step.
  if (stale > members.size() / 2) DropStale(list, bit);
}

void World::DropStale(StepList& list, StepBit bit) {
  std::erase_if(list.members(), [&](std::uint32_t index) {
    if (steps_[index] & bit) return false;
    // Without clearing the bit, Restep would take the component as still listed and never join it
    // again.
    if (Component* c = components_[index]) c->listed_ &= static_cast<std::uint8_t>(~bit);
    return true;
  });
}

void World::Step() {
  Scope scope(*this);
  double reading = clock_.Now();
  // A clock that went back counts as no time passed.
  double elapsed = std::max(0.0, reading - lastClockReading_);
  lastClockReading_ = reading;
  time_.unscaledDeltaTime = static_cast<float>(elapsed);
  time_.unscaledTime = reading - startReading_;
  // The cap limits how many fixed steps a long stall can cause; the unscaled values keep the full
  // length.
  double counted = std::min(elapsed, static_cast<double>(time_.maximumDeltaTime));
  double scaled = counted * time_.timeScale;
  time_.deltaTime = static_cast<float>(scaled);
  time_.time += scaled;  // summed in double so that long runs keep their precision
  ++time_.frameCount;

  // Before the passes, so a component due now takes this frame's update.
  WakeDue();
  ForEachSystem([&](WorldSystem& system) { system.FrameBegins(); });
  ForEachSystem([&](WorldSystem& system) { system.BeginFrame(); });
  RunPendingStarts();

  // Fixed steps see the fixed length and time, as if they ran at their own rate.
  fixedAccumulator_ += scaled;
  // A length of zero would keep the loop below from ending.
  if (time_.fixedDeltaTime > 0) {
    const float frameDelta = time_.deltaTime;
    const double frameTime = time_.time;
    // The tolerance keeps a frame of exactly n fixed steps from losing one to rounding.
    constexpr double kTolerance = 1e-6;
    // With a fixed length of 0.02 and 0.05 gathered, two steps run and 0.01 carries over.
    while (fixedAccumulator_ + kTolerance >= time_.fixedDeltaTime) {
      fixedAccumulator_ -= time_.fixedDeltaTime;
      time_.fixedTime += time_.fixedDeltaTime;
      time_.deltaTime = time_.fixedDeltaTime;
      time_.time = time_.fixedTime;
      ForEachActive(kFixedStep, &LifeSteps::FixedUpdate);
      ForEachSystem([&](WorldSystem& system) { system.FixedStep(); });
    }
    time_.deltaTime = frameDelta;
    time_.time = frameTime;
  }

  ForEachActive(kUpdateStep, &LifeSteps::Update);
  scheduler_.Step();
  ForEachActive(kLateStep, &LifeSteps::LateUpdate);
  ForEachSystem([&](WorldSystem& system) { system.EndFrame(); });

  // Before DestroyPending, so that what falls due now goes in this frame.
  CollectDueDelayedDestroys();
  DestroyPending();
  input_->EndFrame();
}

std::vector<SceneObject*> World::objects() const {
  std::vector<SceneObject*> all;
  all.reserve(objects_.size());
  for (const auto& object : objects_)
    if (object) all.push_back(object.get());
  return all;
}

SceneObject* World::FindObject(std::string_view name) const {
  // Slots may be null between a destruction and the next compaction. The first match in creation
  // order wins.
  for (const auto& object : objects_)
    if (object && !object->isDestroying() && object->activeInHierarchy() && object->name() == name)
      return object.get();
  return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& object : objects_)
    if (object && !object->isDestroying() && object->activeInHierarchy() && object->CompareTag(tag))
      return object.get();
  return nullptr;
}

std::vector<SceneObject*> World::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> found;
  for (const auto& object : objects_)
    if (object && !object->isDestroying() && object->activeInHierarchy() && object->CompareTag(tag))
      found.push_back(object.get());
  return found;
}

}  // namespace engine

