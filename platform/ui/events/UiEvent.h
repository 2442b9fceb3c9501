#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class FieldVisitor;
}

namespace ui {

// A call set in a template: the by-name message `method` sent to `target` (with the
// event's argument, if it has one). Components answer it through HandleMessage.
struct PersistentCall {
  engine::Ref<engine::SceneObject> target;
  std::string method;

  void Fields(engine::FieldVisitor& visitor);
};

// An event of a widget (a click, a new value) with two sets of listeners: the
// persistent calls of its template, which stay, and listeners added by code, which
// RemoveAllListeners clears. Persistent calls run first, then code listeners in the
// order added; a listener may add or remove listeners while the event runs (the
// change counts from the next invocation). At most one argument.
template <class... Args>
class UiEvent {
  static_assert(sizeof...(Args) <= 1, "a UI event carries one argument at most");

 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = std::size_t;

  std::vector<PersistentCall> persistentCalls;

  ListenerId AddListener(Listener listener) {
    listeners_.push_back({++lastId_, std::move(listener)});
    return lastId_;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    // Copies: a call may clear this very event.
    auto calls = persistentCalls;
    auto listeners = listeners_;
    for (const PersistentCall& call : calls)
      if (engine::SceneObject* target = call.target.get()) target->SendMessage(call.method, engine::MessageArg(args...));
    for (const Entry& entry : listeners)
      if (entry.listener) entry.listener(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  ListenerId lastId_ = 0;
};

}  // namespace ui
