/*
 * Plays the opening of a loot box in two stages: Show puts the window into its closed-box state
 * and stores the result, then the Opening routine reveals it between timed waits. They share
 * itemResult and convertBlueCoins, which Opening reads after its waits, not when it starts. A
 * later Show therefore changes what an opening still in progress will reveal.
 */
#include "hud/UILootBox.h"

#include <string>

#include "core/items/ScriptableItem.h"
#include "engine/assets/Fields.h"
#include "engine/presentation/Animator.h"
#include "engine/scene/World.h"
#include "ui/widgets/Image.h"
#include "ui/widgets/Text.h"

namespace kv {
namespace {

void Shown(engine::SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
// A null component becomes a null object here, which the overload above ignores, so callers can
// pass unset references.
void Shown(const engine::Component* part, bool shown) { Shown(part ? &part->sceneObject() : nullptr, shown); }

// An item of no known definition shows no picture rather than failing the window.
const engine::Sprite* PictureOf(const Item& item) {
  const ScriptableItem* data = ScriptableItem::Find(item.hash);
  return data ? data->image : nullptr;
}

}  // namespace

void UILootBox::Show(const Item& chest, const Item& item, std::int32_t convertCoins) {
  Shown(panel.get(), true);
  itemResult = item;
  convertBlueCoins = convertCoins;
  // What an earlier opening revealed is hidden again before the new one starts.
  Shown(image.get(), false);
  Shown(closeButton.get(), false);
  Shown(closeButtonConvert.get(), false);
  Shown(animatorLight.get(), false);
  if (engine::Animator* box = animatorChest.get()) {
    Shown(box, true);
    if (auto* boxImage = box->GetComponent<ui::Image>()) boxImage->sprite = PictureOf(chest);
  }
  StartRoutine(Opening());
}

engine::Routine UILootBox::Opening() {
  // The range leaves out its upper end, so the wait is 2, 3, 4 or 5 seconds.
  co_await engine::WaitForSeconds{static_cast<float>(world().random().Range(2, 6))};
  Shown(animatorChest.get(), false);
  Shown(animatorLight.get(), true);
  if (ui::Image* won = image.get()) {
    Shown(won, true);
    won->sprite = PictureOf(itemResult);
  }
  co_await engine::WaitForSeconds{1};
  Shown(animatorLight.get(), false);
  // Zero still counts as converted and shows the convert button with "0"; a negative number such
  // as -1 leads to the plain close button.
  if (convertBlueCoins < 0) {
    Shown(closeButton.get(), true);
    co_return;
  }
  Shown(closeButtonConvert.get(), true);
  if (ui::Text* coins = blueCoinsText.get()) coins->text = std::to_string(convertBlueCoins);
}

void UILootBox::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("panel", panel);
  visitor.Field("image", image);
  visitor.Field("description", description);
  visitor.Field("closeButton", closeButton);
  visitor.Field("closeButtonConvert", closeButtonConvert);
  visitor.Field("blueCoinsText", blueCoinsText);
  visitor.Field("animatorChest", animatorChest);
  visitor.Field("animatorLight", animatorLight);
  visitor.Field("convertBlueCoins", convertBlueCoins);
}

}  // namespace kv
