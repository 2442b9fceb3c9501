#include "hud/UILootBox.h"

namespace kv {

void UILootBox::Show(const Item& chest, const Item& item, std::int32_t convertCoins) {
  chest_ = chest;
  item_ = item;
  convertCoins_ = convertCoins;
  shown_ = true;
}

}  // namespace kv
