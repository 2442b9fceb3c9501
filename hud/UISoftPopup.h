#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace kv {

// The soft pop-up: a short message in a colour over the game. For now it keeps
// what it was last given; its panel, layout and 5 s hide come with the window.
class UISoftPopup : public engine::Component {
 public:
  void Show(const std::string& message, engine::Color color);

  const std::string& message() const { return message_; }
  engine::Color color() const { return color_; }

 private:
  std::string message_;
  engine::Color color_ = engine::Color::white();
};

}  // namespace kv
