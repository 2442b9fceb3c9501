#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ui {

// Delivery of events to handlers; a fault in a handler is logged and the others
// still run.
class ExecuteEvents {
 public:
  // Calls `call(handler)` on every enabled component of the object that implements
  // Handler; true when there was one.
  template <class Handler, class Call>
  static bool Execute(engine::SceneObject* object, Call call) {
    if (!object) return false;
    bool any = false;
    const auto& components = object->components();
    for (std::size_t i = 0; i < components.size(); ++i) {
      engine::Component* component = components[i].get();
      auto* handler = dynamic_cast<Handler*>(component);
      if (!handler || !component->isActiveAndEnabled()) continue;
      any = true;
      engine::LifeSteps::Guard(*component, "a UI event", [&] { call(*handler); });
    }
    return any;
  }

  // The object itself or its nearest ancestor with an enabled Handler, or none.
  template <class Handler>
  static engine::SceneObject* GetEventHandler(engine::SceneObject* object) {
    for (engine::Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
      if (CanHandle<Handler>(t->sceneObject())) return &t->sceneObject();
    return nullptr;
  }

  // Execute on GetEventHandler's object; returns that object.
  template <class Handler, class Call>
  static engine::SceneObject* ExecuteHierarchy(engine::SceneObject* object, Call call) {
    engine::SceneObject* target = GetEventHandler<Handler>(object);
    Execute<Handler>(target, call);
    return target;
  }

  template <class Handler>
  static bool CanHandle(const engine::SceneObject& object) {
    for (const auto& component : object.components())
      if (dynamic_cast<Handler*>(component.get()) && component->isActiveAndEnabled()) return true;
    return false;
  }
};

}  // namespace ui
