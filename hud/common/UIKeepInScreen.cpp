/*
 * Moves the object each frame so that its rectangle's corner lies between zero and the screen size
 * less the rectangle's size.
 */
#include "hud/common/UIKeepInScreen.h"

#include "engine/scene/World.h"
#include "ui/UiSystem.h"
#include "ui/rect/RectTransform.h"

namespace kv {

void UIKeepInScreen::Update() {
  auto* rect = GetComponent<ui::RectTransform>();
  if (!rect) return;
  auto corners = rect->GetWorldCorners();
  const engine::Vector2 min{corners[0].x, corners[0].y};
  const engine::Vector2 max{corners[2].x, corners[2].y};
  const engine::Vector2 screen = world().Get<ui::UiSystem>().screenSize();
  const engine::Vector2 limit{screen.x - (max.x - min.x), screen.y - (max.y - min.y)};
  // On a screen 1920 wide a panel 300 wide has the limit 1620, so a min.x of 1700 becomes 1620 and
  // one of -20 becomes 0.
  auto keep = [](float value, float high) { return value < 0 ? 0.0f : value > high ? high : value; };
  const engine::Vector2 corner{keep(min.x, limit.x), keep(min.y, limit.y)};
  const engine::Vector3 position = transform().position();
  transform().position({corner.x + (position.x - min.x), corner.y + (position.y - min.y), 0});
}

}  // namespace kv
