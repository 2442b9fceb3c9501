/*
 * Holds what all copies of an item share and the one dictionary that finds it by name hash. Find
 * returns null for an unknown hash where Get raises, so callers choose by whether a missing
 * definition is expected. Fields passes the members to a visitor, and OnLoaded then corrects the
 * sell value that shops and tooltips read.
 */
#include "core/items/ScriptableItem.h"

#include <fmt/format.h>

#include "core/definitions/DefinitionDictionary.h"
#include "core/definitions/Placeholders.h"
#include "core/support/TextFormat.h"
#include "core/tables/WholeNumber.h"
#include "engine/runtime/Log.h"

namespace kv {
namespace {

DefinitionDictionary<ScriptableItem>& Dictionary() {
  // Built on the first call rather than at program start, so no other static object can reach it
  // before it exists.
  static DefinitionDictionary<ScriptableItem> dictionary("ScriptableItem", "Ring");
  return dictionary;
}

std::string_view YesNo(bool value) { return value ? "Yes" : "No"; }

}  // namespace

const std::unordered_map<std::int32_t, const ScriptableItem*>& ScriptableItem::dict() {
  return Dictionary().entries();
}
const ScriptableItem* ScriptableItem::Find(std::int32_t hash) { return Dictionary().Find(hash); }
const ScriptableItem& ScriptableItem::Get(std::int32_t hash) { return Dictionary().Get(hash); }

std::int64_t ScriptableItem::buyPriceReal(bool devil) const {
  if (!devil) return buyPrice;
  // A price of 101 becomes 151.5 and is charged as 151. Above 16777216 a float can't hold every
  // whole number, so large prices may be rounded before the multiplication.
  const float price = static_cast<float>(buyPrice) * 1.5f;
  return WholeNumber::Truncate<std::int64_t>(price);
}

std::string ScriptableItem::ToolTip() const {
  std::string tip = toolTip;
  const engine::Color32 c = color.ToColor32();
  Placeholders::Replace(tip, "{NAME}",
                        fmt::format("<color=#{:02X}{:02X}{:02X}{:02X}>{}</color>", c.r, c.g, c.b, c.a, name()));
  Placeholders::Replace(tip, "{DESTROYABLE}", YesNo(destroyable));
  Placeholders::Replace(tip, "{SELLABLE}", YesNo(sellable));
  Placeholders::Replace(tip, "{TRADABLE}", YesNo(tradable));
  Placeholders::Replace(tip, "{BUYPRICE}", TextFormat::Integer(buyPrice));
  Placeholders::Replace(tip, "{SELLPRICE}", TextFormat::Integer(sellPrice));
  return tip;
}

// Derived items call this first and then visit their own fields, so a name used here must not be
// reused there for something else.
void ScriptableItem::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("rarity", rarity);
  visitor.Field("color", color);
  visitor.Field("maxStack", maxStack);
  visitor.Field("buyPrice", buyPrice);
  visitor.Field("sellPrice", sellPrice);
  visitor.Field("itemMallPrice", itemMallPrice);
  visitor.Field("sellable", sellable);
  visitor.Field("tradable", tradable);
  visitor.Field("destroyable", destroyable);
  visitor.Field("toolTip", toolTip);
  visitor.Field("image", image);
  visitor.Field("particuleVisual", particuleVisual);
  visitor.Field("particuleColor", particuleColor);
}

void ScriptableItem::OnLoaded() {
  if (sellPrice <= buyPrice) return;
  // Logged before the assignment so that the warning shows the value from the data. With a buy
  // price of 100, a sell value of 150 is cut to 100.
  engine::Log::Warning("{}: sellPrice {} is above buyPrice {}; it sells for at most the buy price", path(), sellPrice,
                       buyPrice);
  sellPrice = buyPrice;
}

}  // namespace kv
