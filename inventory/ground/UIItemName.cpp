/*
 * Drives the name label of one drop on a client. Start fills in text, colour and click handler
 * once; Update then polls the key, and Show finds the local player, checks the distance and moves
 * the label to the drop's place on the screen. The player found by Show is also the one the click
 * handler uses, so a click does nothing until Show has found one.
 */
#include "inventory/ground/UIItemName.h"

#include <optional>
#include <string>

#include "core/items/ScriptableItem.h"
#include "core/support/Extensions.h"
#include "engine/assets/Fields.h"
#include "engine/input/Input.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "inventory/ground/ItemDrop.h"
#include "net/NetworkClient.h"
#include "net/NetworkIdentity.h"
#include "player/Player.h"
#include "render/camera/Camera.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Text.h"

namespace kv {

void UIItemName::Start() {
  // Nobody reads a label where no client runs: a server's drops spend nothing on it.
  if (!engine::NetworkClient::ActiveIn(world())) {
    // Disabling the component also ends its updates.
    enabled(false);
    return;
  }
  const ScriptableItem* data = item ? item->Definition() : nullptr;
  if (!data) return;
  if (itemName) {
    const std::int32_t amount = item->amount;
    // An amount of 1 shows "Arrow", 20 shows "Arrow x20".
    itemName->text = amount == 1 ? item->name() : item->name() + " x" + std::to_string(amount);
    itemName->color = data->color;
  }
  if (label) {
    Extensions::SetListener(label->onClick, [this] {
      if (player && item) player->SetTargetItem(item.get());
    });
  }
}

void UIItemName::Update() {
  const engine::Input& input = world().input();
  // Runs on every frame the key is down, so the label follows the drop and the camera and
  // disappears once the player walks out of range.
  if (input.GetKey(hotKey)) Show();
  else if (input.GetKeyUp(hotKey)) Hide();
}

void UIItemName::Show() {
  if (!player) {
    const auto* client = world().Find<engine::NetworkClient>();
    const engine::NetworkIdentity* local = client ? client->localPlayer() : nullptr;
    // Stays null while there is no local player yet, and the search is repeated on the next frame
    // with the key down.
    player = local ? local->GetComponent<Player>() : nullptr;
  }
  if (!player || !label || !item) return;
  const std::optional<float> reach = item->ReachFrom(*player);
  if (!reach || *reach > textVisibilityRange) {
    Hide();
    return;
  }
  if (engine::SceneObject* panel = Panel(); panel && !panel->activeSelf()) panel->SetActive(true);
  // Found when first shown: a search of the world per drop as it starts would
  // cost every drop as much as there are objects.
  if (!mainCamera) mainCamera = engine::Camera::main();
  if (mainCamera) label->transform().position(mainCamera->WorldToScreenPoint(transform().position()));
}

void UIItemName::Hide() {
  if (engine::SceneObject* panel = Panel(); panel && panel->activeSelf()) panel->SetActive(false);
}

engine::SceneObject* UIItemName::Panel() const {
  if (!label) return nullptr;
  // Climbs from the label until the parent is this object: for drop > canvas > button it stops at
  // the canvas. A label that lies elsewhere ends at a root without a parent and gives nullptr, so
  // Show and Hide switch nothing.
  engine::Transform* at = &label->transform();
  while (at->parent() && at->parent() != &transform()) at = at->parent();
  return at->parent() ? &at->sceneObject() : nullptr;
}

// player and mainCamera are left out because Show finds them at run time.
void UIItemName::Fields(engine::FieldVisitor& visitor) {
  engine::Component::Fields(visitor);
  visitor.Field("hotKey", hotKey);
  visitor.Field("textVisibilityRange", textVisibilityRange);
  visitor.Field("item", item);
  visitor.Field("label", label);
  visitor.Field("itemName", itemName);
}

}  // namespace kv
