#include "inventory/operations/InventoryHolds.h"

#include <algorithm>

#include "player/Player.h"

namespace kv {
namespace {

// The crafting indices name slots from the accepted request until the craft is over.
bool Crafting(const Player& player) { return player.craftingRequested || player.state() == "CRAFTING"; }

}  // namespace

bool InventoryHolds::Holds(const Player& player, int inventoryIndex) {
  if (std::ranges::find(player.tradeOfferItems, inventoryIndex) != player.tradeOfferItems.end()) return true;
  return Crafting(player) && std::ranges::find(player.craftingIndices, inventoryIndex) != player.craftingIndices.end();
}

bool InventoryHolds::HoldsAny(const Player& player) {
  const auto named = [](std::int32_t index) { return index >= 0; };
  if (std::ranges::any_of(player.tradeOfferItems, named)) return true;
  return Crafting(player) && std::ranges::any_of(player.craftingIndices, named);
}

}  // namespace kv
