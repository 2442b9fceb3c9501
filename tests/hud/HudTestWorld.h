#pragma once

#include <any>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/ui/UiTestWorld.h"

namespace kv {

// Keeps every by-name message its object is sent, with its argument.
class MessageRecorder : public engine::Component {
 public:
  std::vector<std::pair<std::string, std::any>> messages;
  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override {
    messages.emplace_back(std::string(name), arg);
    return true;
  }
};

// A UI test world that runs as a host, so that it can have a local player,
// with the game's types registered.
class HudTestWorld : public ui::UiTestWorld {
 protected:
  HudTestWorld();
  // Steps frames of at most a tenth of a second (a longer frame counts as a third).
  void Seconds(double seconds);
  // A local player whose messages are recorded.
  MessageRecorder& AddLocalPlayer();
};

}  // namespace kv
