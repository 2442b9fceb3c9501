#pragma once

#include <cstdint>

#include "core/items/Item.h"
#include "engine/scene/Component.h"

namespace kv {

// The loot-box window: the box that was opened, the item it gave and the blue
// coins it may convert into (below 0 for none). For now it keeps what it was
// last shown; its animation, light and close buttons come with the window.
class UILootBox : public engine::Component {
 public:
  void Show(const Item& chest, const Item& item, std::int32_t convertCoins);

  const Item& chest() const { return chest_; }
  const Item& item() const { return item_; }
  std::int32_t convertCoins() const { return convertCoins_; }
  bool shown() const { return shown_; }

 private:
  Item chest_;
  Item item_;
  std::int32_t convertCoins_ = -1;
  bool shown_ = false;
};

}  // namespace kv
