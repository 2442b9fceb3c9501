#include "core/items/ItemSlot.h"

#include <algorithm>

#include "core/definitions/Placeholders.h"
#include "core/items/ScriptableItem.h"
#include "core/support/TextFormat.h"

namespace kv {

std::int32_t ItemSlot::DecreaseAmount(std::int32_t reduceBy) {
  // An empty slot with a negative amount (foreign data) gives nothing and keeps it.
  const std::int32_t removed = std::clamp(reduceBy, 0, std::max(amount, 0));
  amount -= removed;
  return removed;
}

std::int32_t ItemSlot::IncreaseAmount(std::int32_t increaseBy) {
  // Wide: a hostile amount must not wrap the room into a large number; an
  // overfull stack has no room rather than a negative one.
  const std::int64_t room = std::max<std::int64_t>(std::int64_t{item.maxStack()} - amount, 0);
  const auto added = static_cast<std::int32_t>(std::clamp<std::int64_t>(increaseBy, 0, room));
  amount += added;
  return added;
}

std::string ItemSlot::ToolTip() const {
  if (amount <= 0) return {};
  std::string itemTip = item.ToolTip();
  // An item without a definition shows nothing (its own tooltip warned), not bare colour tags.
  if (itemTip.empty() && !ScriptableItem::Find(item.hash)) return {};
  std::string tip;
  switch (item.rarety) {
    case 1: tip = "<color=#85E595ff>"; break;
    case 2: tip = "<color=#859AE5ff>"; break;
    case 3: tip = "<color=#C75AD2ff>"; break;
    case 4: tip = "<color=#FF9A00ff>"; break;
    default: tip = "<color=#ffffffff>"; break;
  }
  Placeholders::Replace(itemTip, "{AMOUNT}", TextFormat::Integer(amount));
  return tip + itemTip + "</color>";
}

}  // namespace kv
