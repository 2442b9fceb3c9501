/*
 * Keeps an object's active state and drives its components' creation, enable and disable steps
 * from it. A change first refreshes the kept state of the whole subtree, and only then does
 * PropagateActivation run the steps. Components attached later go through the same awake and
 * enable order in Attach.
 */
#include "engine/scene/SceneObject.h"

#include "engine/scene/Component.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::layer(int value) {
  if (value < 0 || value >= 32) {
    Log::Error("layer {} of \"{}\" is outside 0..31", value, name_);
    return;
  }
  if (layer_ == value) return;
  layer_ = value;
  ++world_.presenceChanges_;
  // The size is read again on each pass, because a handler may add components.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    LifeSteps::Guard(c, "OnLayerChanged", [&] { c.OnLayerChanged(); });
  }
}

void SceneObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  // Taken before the flag changes, for comparison afterwards. Under an inactive parent,
  // SetActive(true) goes from inactive to inactive, so no steps run.
  const bool wasActive = activeInHierarchy_;
  activeSelf_ = value;
  HierarchyChanged(wasActive);
}

void SceneObject::HierarchyChanged(bool wasActive) {
  // Every kept state is right before the activation steps run, which may read them.
  RefreshActiveInHierarchy();
  if (wasActive != activeInHierarchy_) PropagateActivation(activeInHierarchy_);
}

void SceneObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_.parent();
  const bool active = activeSelf_ && (!parent || parent->sceneObject().activeInHierarchy_);
  // The descendants follow from this object's state, which was right before.
  if (active == activeInHierarchy_) return;
  // Must be stored before the recursion below, as each child reads its parent's kept state.
  activeInHierarchy_ = active;
  ++world_.presenceChanges_;
  for (const auto& c : components_) world_.Restep(*c);
  for (Transform* child : transform_.children()) child->sceneObject().RefreshActiveInHierarchy();
}

void SceneObject::PropagateActivation(bool nowActive) {
  // An object being destroyed gets no creation or enable steps, and neither do its descendants
  // through this call; deactivation still goes through.
  if (destroying_ && nowActive) return;
  // Indices, not iterators: a creation step may add components or children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (nowActive) {
      if (!c.awoken_) LifeSteps::Awake(c);
      // The active state is read again because Awake may have deactivated this object.
      if (c.enabled_ && !c.enableDelivered_ && activeInHierarchy()) LifeSteps::Enable(c);
    } else {
      if (c.enableDelivered_) LifeSteps::Disable(c);
      // Routines stop even for a component whose OnEnable never ran.
      world_.scheduler().StopAll(c);
    }
  }
  auto children = transform_.children();
  for (Transform* child : children) {
    SceneObject& object = child->sceneObject();
    // A child switched off by its own flag was inactive before and still is, so its subtree has no
    // change to deliver.
    if (object.activeSelf_) object.PropagateActivation(nowActive);
  }
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& attached = *component;
  // Owner and world must be set before Register and Awake, since the component's accessors
  // dereference both.
  attached.owner_ = this;
  attached.world_ = &world_;
  components_.push_back(std::move(component));
  world_.Register(attached);
  if (activeInHierarchy() && !destroying_) {
    LifeSteps::Awake(attached);
    // Awake may already have caused OnEnable by toggling enabled, so the delivered flag prevents a
    // second one.
    if (attached.enabled_ && !attached.enableDelivered_) LifeSteps::Enable(attached);
  }
  return attached;
}

void SceneObject::SendMessage(std::string_view message, const MessageArg& arg) {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    // Each component is guarded separately, so a handler that throws does not keep the message
    // from the rest.
    LifeSteps::Guard(c, message, [&] { c.HandleMessage(message, arg); });
  }
}

}  // namespace engine
