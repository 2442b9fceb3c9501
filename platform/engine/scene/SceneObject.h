#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Message.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class Component;
class World;

// An object of a scene: a name, a tag, a layer, an active flag, a transform and
// the components that give it behaviour. Only a world creates and destroys them.
class SceneObject final : public Object {
 public:
  ~SceneObject() override;

  World& world() const { return world_; }

  const std::string& name() const { return name_; }
  void name(std::string value) { name_ = std::move(value); }
  const std::string& tag() const { return tag_; }
  void tag(std::string value) { tag_ = std::move(value); }
  bool CompareTag(std::string_view value) const { return tag_ == value; }
  int layer() const { return layer_; }
  void layer(int value);
  bool isStatic() const { return isStatic_; }
  void isStatic(bool value) { isStatic_ = value; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activation runs the creation step of components not yet created, then enable;
  // deactivation runs disable and stops their routines.
  void SetActive(bool value);
  bool isDestroying() const { return destroying_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Adds a component; on an active object its creation and enable steps run at once.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component));
    return added;
  }
  Component& AddComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The first component of the type on this object (one being destroyed counts
  // until the frame ends).
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* found = dynamic_cast<T*>(c.get())) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
    return found;
  }
  // This object first, then its descendants depth first in sibling order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.children())
      if (T* found = child->sceneObject().GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }
  // This object first, then its ancestors from the nearest.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      const SceneObject& object = t->sceneObject();
      if (!includeInactive && !object.activeInHierarchy()) continue;
      if (T* found = object.GetComponent<T>()) return found;
    }
    return nullptr;
  }

  // Delivers a by-name message to every component with a handler of that name;
  // dropped silently when none has one.
  void SendMessage(std::string_view message, const MessageArg& arg = {});

 private:
  friend class World;
  friend class Transform;
  SceneObject(World& world, std::string name);
  // After a change of parent or of the own active flag: runs the activation
  // steps if the active state in the hierarchy changed.
  void HierarchyChanged(bool wasActive);
  // Works out the kept active state in the hierarchy again, here and below.
  void RefreshActiveInHierarchy();

  Component& Attach(std::unique_ptr<Component> component);
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
    for (Transform* child : transform_.children()) child->sceneObject().CollectInChildren(found, includeInactive);
  }
  // Runs creation and enable, or disable, for this object and its descendants
  // after the active state of the hierarchy changed.
  void PropagateActivation(bool nowActive);

  World& world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool isStatic_ = false;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // kept, so that the frame need not walk the parents
  bool destroying_ = false;
  std::size_t worldIndex_ = 0;  // slot in the world's list of objects
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
