/*
 * Looks for the local player until it has one, then keeps the panel's visibility in step with his
 * level and binds the button again on each update.
 */
#include "hud/UISkipTutorial.h"

#include "core/support/Extensions.h"
#include "engine/assets/Fields.h"
#include "engine/scene/SceneObject.h"
#include "player/Player.h"
#include "player/visuals/LocalPlayer.h"
#include "ui/widgets/Button.h"

namespace kv {

void UISkipTutorial::Update() {
  if (!player) player = LocalPlayer(world());
  const bool shown = player && player->level <= 1;
  if (panel && panel->activeSelf() != shown) panel->SetActive(shown);
  if (player && button)
    Extensions::SetListener(button->onClick, [target = player] {
      if (target) Player::cmdSkipTutorial.Send(*target);
    });
}

void UISkipTutorial::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("button", button);
  visitor.Field("panel", panel);
  visitor.Field("player", player);
}

}  // namespace kv
