/*
 * Three public calls differ only in colour and share Show, which picks the route by the player's
 * role. A player that is neither on the server nor local gets nothing.
 */
#include "inventory/operations/ItemPopup.h"

#include "engine/math/Color.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "hud/UISoftPopup.h"
#include "player/Player.h"

namespace kv {
namespace {

void Show(Player& player, engine::Color32 color, const std::string& text) {
  // Tested first, so a player that is both server and local takes only the sending route.
  if (player.isServer()) {
    engine::Log::Info("pop-up to " + player.name() + ": " + text);
    Player::targetSoftPopup.Send(player, color.r, color.g, color.b, text);
  } else if (player.isLocalPlayer()) {
    // Without a UISoftPopup in the world the text is dropped.
    if (UISoftPopup* popup = player.world().FindObjectOfType<UISoftPopup>())
      popup->Show(text, engine::Color::FromColor32(color));
  }
}

}  // namespace

void ItemPopup::Refusal(Player& player, const std::string& text) { Show(player, {214, 68, 43, 255}, text); }
void ItemPopup::Success(Player& player, const std::string& text) { Show(player, {44, 215, 44, 255}, text); }
void ItemPopup::Information(Player& player, const std::string& text) { Show(player, {255, 255, 255, 255}, text); }

}  // namespace kv
