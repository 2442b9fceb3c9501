/*
 * Draws a player's equipment as sprite layers, where items of the "Visual" categories cover what
 * other slots show. StartPaperDoll hooks the equipment list and draws what it already holds; later
 * changes reach OnEquipmentChanged, which refreshes the changed slot through RefreshLocation and
 * then the slots it covered or uncovered. The equipment list and equipmentInfo go together by
 * index: one holds the item, the other the slot's category and layer. What is hidden is worked out
 * from the whole list each time, not stored.
 */
#include <algorithm>

#include "core/items/EquipmentItem.h"
#include "core/support/Utils.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "player/Player.h"
#include "player/SubAnimation.h"
#include "render/drawables/ParticleEmitter.h"

namespace kv {
namespace {

// The definition of what the slot holds, when it holds equipment.
const EquipmentItem* Equipped(const ItemSlot& slot) {
  if (slot.amount <= 0) return nullptr;
  // Items of another kind fail the cast and give null, so callers treat them like an empty slot.
  return dynamic_cast<const EquipmentItem*>(&slot.item.data());
}

// Looks at the category of the item, not of the slot, so a covering item counts wherever it is
// worn.
bool AnyEquippedOf(const SyncListItemSlot& equipment, std::string_view category) {
  return std::any_of(equipment.begin(), equipment.end(), [category](const ItemSlot& slot) {
    const EquipmentItem* item = Equipped(slot);
    return item && item->category == category;
  });
}

// Emptying the frame list hides the layer while the item stays in its slot; a later refresh fills
// the list again.
void HideLayer(SubAnimation* layer) {
  if (layer) layer->spritesToAnimate.clear();
}

}  // namespace

bool Player::ShouldHideHead() const { return AnyEquippedOf(equipment, "HeadVisual"); }
bool Player::ShouldHideChest() const { return AnyEquippedOf(equipment, "ChestVisual"); }
bool Player::ShouldHideWeapon() const { return AnyEquippedOf(equipment, "WeaponVisual"); }
bool Player::ShouldHideShield() const { return AnyEquippedOf(equipment, "ShieldVisual"); }

// A "Head" item hides the hair only while no "HeadVisual" covers it. A helmet with hideHair under
// a covering hat without it therefore leaves the hair visible.
bool Player::ShouldHideHair() const {
  const bool headHidden = ShouldHideHead();
  return std::any_of(equipment.begin(), equipment.end(), [headHidden](const ItemSlot& slot) {
    const EquipmentItem* item = Equipped(slot);
    if (!item || !item->hideHair) return false;
    return (item->category == "Head" && !headHidden) || item->category == "HeadVisual" ||
           item->category == "HairVisual";
  });
}

// Gives the first slot of that category, or -1, on which the two helpers below do nothing.
int Player::SlotOfCategory(std::string_view category) const {
  for (std::size_t i = 0; i < equipmentInfo.size(); ++i)
    if (equipmentInfo[i].requiredCategory == category) return static_cast<int>(i);
  return -1;
}

void Player::HideLayerOfCategory(std::string_view category) {
  if (const int slot = SlotOfCategory(category); slot >= 0) HideLayer(equipmentInfo[static_cast<std::size_t>(slot)].location.get());
}

void Player::RefreshSlotOfCategory(std::string_view category) {
  if (const int slot = SlotOfCategory(category); slot >= 0) RefreshLocation(slot);
}

// Redraws one slot: its layer's frames, its dye, and then the layers its item covers. It can call
// itself for the hair slot through RefreshSlotOfCategory, hence the flag per slot.
void Player::RefreshLocation(int index) {
  // The two lists may differ in length, so the index has to lie within both.
  if (index < 0 || index >= equipment.size() || index >= static_cast<int>(equipmentInfo.size())) {
    engine::Log::Warning("RefreshLocation: no equipment slot {} on {}", index, name());
    return;
  }
  const auto at = static_cast<std::size_t>(index);
  refreshingLocation_.resize(equipmentInfo.size());
  // A covering item in the slot it would refresh (a "HeadVisual" in the hair slot)
  // would refresh that slot again without end.
  if (refreshingLocation_[at]) return;
  refreshingLocation_[at] = true;
  // Clears the flag on every way out; with one early return missed, the slot could not be
  // refreshed again.
  struct Done {
    std::vector<bool>& flags;
    std::size_t at;
    ~Done() { flags[at] = false; }
  } done{refreshingLocation_, at};

  const ItemSlot slot = equipment[index];
  const EquipmentInfo& info = equipmentInfo[at];
  // Effects depend on the whole equipment, so they are checked even when this slot turns out
  // empty.
  CheckParticuleVisuals();
  SubAnimation* layer = info.location.get();
  const EquipmentItem* item = Equipped(slot);
  if (!info.requiredCategory.empty() && layer) {
    // The frames are set before the covering rules are asked, so a layer no longer covered gets
    // its sprites back; without equipment the list is empty and the layer clears.
    layer->spritesToAnimate = item ? item->sprites : std::vector<const engine::Sprite*>{};
    const std::string& category = info.requiredCategory;
    if ((category == "Hair" && ShouldHideHair()) || (category == "Head" && ShouldHideHead()) ||
        (category == "Chest" && ShouldHideChest()) || (category == "WeaponSword" && ShouldHideWeapon()) ||
        (category == "Shield" && ShouldHideShield()))
      HideLayer(layer);
  }
  // An empty slot ends here, after its frames were cleared; the layer's colour stays until the
  // next item sets it.
  if (slot.amount <= 0) return;
  // A dye of 0 stands for undyed and gives white, which also removes the previous item's dye.
  if (layer && layer->renderer)
    layer->renderer->color = slot.item.dye != 0
                                 ? engine::Color::FromColor32(Utils::ConvertIntToColor32(slot.item.dye))
                                 : engine::Color::white();
  if (!item) return;
  const std::string& covers = item->category;
  if ((covers == "Head" || covers == "HeadVisual") && ShouldHideHair()) HideLayerOfCategory("Hair");
  if (covers == "HeadVisual") {
    if (ShouldHideHead()) HideLayerOfCategory("Head");
    // Covering a hair-hiding head item ends its effect on the hair, so the hair layer has to be
    // filled again.
    if (!ShouldHideHair()) RefreshSlotOfCategory("Hair");
  } else if (covers == "ChestVisual" && ShouldHideChest()) {
    HideLayerOfCategory("Chest");
  } else if (covers == "WeaponVisual" && ShouldHideWeapon()) {
    HideLayerOfCategory("WeaponSword");
  } else if (covers == "ShieldVisual" && ShouldHideShield()) {
    HideLayerOfCategory("Shield");
  }
}

void Player::OnEquipmentChanged(engine::SyncOperation op, int index, const ItemSlot& oldSlot, const ItemSlot& newSlot) {
  // Reads the slot from the list and not from newSlot, so the list must already hold the change
  // when this callback runs.
  RefreshLocation(index);
  if (op == engine::SyncOperation::Add) {
    const EquipmentItem* added = Equipped(newSlot);
    // RefreshLocation has no branch for "HairVisual", so the hair slot is refreshed here to apply
    // ShouldHideHair.
    if (added && (added->category == "HeadVisual" || added->category == "HairVisual")) RefreshSlotOfCategory("Hair");
    return;
  }
  // Taking off a covering item redraws what it covered.
  const EquipmentItem* removed = Equipped(oldSlot);
  if (!removed) return;
  const std::string& category = removed->category;
  if (category == "Head") {
    RefreshSlotOfCategory("Hair");
  } else if (category == "HeadVisual") {
    // The removed item covered the head and may have hidden the hair as well, so both are worked
    // out again.
    RefreshSlotOfCategory("Head");
    RefreshSlotOfCategory("Hair");
  } else if (category == "ChestVisual") {
    RefreshSlotOfCategory("Chest");
  } else if (category == "WeaponVisual") {
    RefreshSlotOfCategory("WeaponSword");
  } else if (category == "ShieldVisual") {
    RefreshSlotOfCategory("Shield");
  }
}

// First collects the effects that any worn item asks for, then switches the objects. Two items may
// share an effect: it stays on until neither wants it.
void Player::CheckParticuleVisuals() {
  std::vector<bool> wanted(particuleVisuals.size());
  for (const ItemSlot& slot : equipment) {
    if (slot.amount <= 0) continue;
    const ScriptableItem& data = slot.item.data();
    // A negative number means the item has no effect.
    if (data.particuleVisual < 0) continue;
    const auto at = static_cast<std::size_t>(data.particuleVisual);
    if (at >= particuleVisuals.size() || !particuleVisuals[at]) {
      auto& refused = refusedParticuleVisuals_;
      // This runs on every slot refresh, so each bad number is remembered and logged once per
      // player.
      if (std::find(refused.begin(), refused.end(), data.particuleVisual) == refused.end()) {
        refused.push_back(data.particuleVisual);
        engine::Log::Warning("{}: no particle effect {} for \"{}\"", name(), data.particuleVisual, data.name());
      }
      continue;
    }
    wanted[at] = true;
    // A colour with alpha 0 counts as not set and leaves the emitter's start colour alone.
    if (data.particuleColor.a != 0)
      if (auto* emitter = particuleVisuals[at]->GetComponentInChildren<engine::ParticleEmitter>(true))
        emitter->startColor = engine::Color::FromColor32(data.particuleColor);
  }
  // Only what changes is switched, so running effects are not restarted.
  for (std::size_t i = 0; i < particuleVisuals.size(); ++i)
    if (engine::SceneObject* effect = particuleVisuals[i].get(); effect && effect->activeSelf() != wanted[i])
      effect->SetActive(wanted[i]);
}

void Player::StartPaperDoll() {
  equipment.callback = [this](engine::SyncOperation op, int index, const ItemSlot& oldSlot, const ItemSlot& newSlot) {
    OnEquipmentChanged(op, index, oldSlot, newSlot);
  };
  // Stops at the shorter list, as RefreshLocation would log a warning for each index past it.
  const int slots = std::min(equipment.size(), static_cast<int>(equipmentInfo.size()));
  for (int i = 0; i < slots; ++i) RefreshLocation(i);
}

}  // namespace kv
