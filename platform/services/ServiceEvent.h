#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// An event of an outside service, with handlers that subscribe and unsubscribe;
// they run on the main thread in the order they subscribed.
template <class... Args>
class ServiceEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using HandlerId = std::size_t;

  HandlerId Subscribe(Handler handler) {
    handlers_.emplace_back(++lastId_, std::move(handler));
    return lastId_;
  }
  void Unsubscribe(HandlerId id) {
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
  }
  bool hasSubscribers() const { return !handlers_.empty(); }
  void Invoke(Args... args) const {
    auto handlers = handlers_;  // a handler may unsubscribe
    for (const auto& [id, handler] : handlers) handler(args...);
  }

 private:
  std::vector<std::pair<HandlerId, Handler>> handlers_;
  HandlerId lastId_ = 0;
};

}  // namespace engine
