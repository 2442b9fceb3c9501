#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class SceneObject;
}
namespace ui {
class Text;
}

namespace kv {

// A short message in a colour over the game: its panel shows on each message
// and hides 5 s after the last one.
class TimedPopup : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<ui::Text> messageText;
  static constexpr float kShownSeconds = 5;

  void Show(const std::string& message, engine::Color color);

  const std::string& message() const { return message_; }
  engine::Color color() const { return color_; }
  void Fields(engine::FieldVisitor& visitor) override;

 private:
  std::string message_;
  engine::Color color_ = engine::Color::white();
};

}  // namespace kv
