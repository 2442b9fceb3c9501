/*
 * Keeps the latest message and colour, replacing the previous ones.
 */
#include "hud/UISoftPopup.h"

namespace kv {

void UISoftPopup::Show(const std::string& message, engine::Color color) {
  message_ = message;
  color_ = color;
}

}  // namespace kv
