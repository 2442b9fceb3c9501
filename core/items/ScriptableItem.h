#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/items/Rarity.h"
#include "core/definitions/ScriptableObjectNonAlloc.h"
#include "engine/assets/Asset.h"
#include "engine/math/Color.h"
#include "engine/assets/Fields.h"

namespace kv {

// Any item: what all copies of one item share. Items carry only the hash of
// the definition's name (Item::hash) and find it here. Read only at run time.
class ScriptableItem : public ScriptableObjectNonAlloc {
 public:
  // Editor data only; an item's own grade is Item::rarety.
  Rarity rarity = Rarity::Basic;
  // The colour of the name in the tooltip.
  engine::Color color = engine::Color::clear();
  std::int32_t maxStack = 0;
  // In bronze at a shop.
  std::int64_t buyPrice = 0;
  // The base sell value in bronze; an item sells for a third of it. Never above buyPrice.
  std::int64_t sellPrice = 0;
  // In the premium currency.
  std::int64_t itemMallPrice = 0;
  bool sellable = false;
  bool tradable = false;
  // Also needed to throw the item on the ground from the inventory.
  bool destroyable = false;
  // Tooltip template: {NAME}, {DESTROYABLE}, {SELLABLE}, {TRADABLE}, {BUYPRICE}, {SELLPRICE}.
  std::string toolTip;
  const engine::Sprite* image = nullptr;
  // For equipment: the player's particle effect switched on while worn; -1 for none.
  std::int32_t particuleVisual = -1;
  // Start colour of that effect, used when its alpha is not 0.
  engine::Color32 particuleColor{0, 0, 0, 0};

  // Every item definition by the stable hash of its name, loaded from the
  // resources folder on first use. Empty when the folder holds duplicate names
  // (reported once).
  static const std::unordered_map<std::int32_t, const ScriptableItem*>& dict();
  // The definition with that name hash, or none.
  static const ScriptableItem* Find(std::int32_t hash);
  // The definition with that name hash; raises MissingDefinition when there is none.
  static const ScriptableItem& Get(std::int32_t hash);

  // The shop price; at a devil merchant one and a half times it, in single
  // precision, truncated.
  std::int64_t buyPriceReal(bool devil) const;

  // The tooltip template with this level's placeholders filled in.
  virtual std::string ToolTip() const;

  void Fields(engine::FieldVisitor& visitor) override;
  // The editor's rule: the sell value never exceeds the buy price.
  void OnLoaded() override;
};

}  // namespace kv
