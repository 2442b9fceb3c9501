#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "net/RemoteCall.h"

namespace engine {
class NetworkIdentity;
}

namespace kv {

class Player;

// What the readers of the player's calls demand of each argument before any body
// runs (the descriptors in Player.h name one rule per argument). An index must
// name an element of the list it indexes as that list is now on the receiving
// side; anything the bodies compute with must be finite; texts are bounded. Each
// rule returns the empty text to accept, or why it refuses.
namespace call_rules {

using engine::AnyValue;

struct InventoryIndex {
  static std::string Refusal(const Player& player, std::int32_t index);
};
// An inventory index, or -1 for the first empty inventory slot.
struct InventoryIndexOrSpace {
  static std::string Refusal(const Player& player, std::int32_t index);
};
struct EquipmentIndex {
  static std::string Refusal(const Player& player, std::int32_t index);
};
struct SkillIndex {
  static std::string Refusal(const Player& player, std::int32_t index);
};
struct PetBagIndex {
  static std::string Refusal(const Player& player, std::int32_t index);
};
struct BankIndex {
  static std::string Refusal(const Player& player, std::int32_t index);
};
struct DeliveryIndex {
  static std::string Refusal(const Player& player, std::int32_t index);
};
struct TradeOfferIndex {
  static std::string Refusal(const Player& player, std::int32_t index);
};
struct CraftingIndex {
  static std::string Refusal(const Player& player, std::int32_t index);
};
// A slot of the inventory of the player's target (a corpse to loot).
struct LootIndex {
  static std::string Refusal(const Player& player, std::int32_t index);
};
// The crafting slots' inventory indices: -1 for an empty slot, otherwise an
// inventory index that occurs once; no more entries than the inventory has slots.
struct IngredientIndices {
  static std::string Refusal(const Player& player, const std::vector<std::int32_t>& indices);
};
// An index into a list the body finds (a non-player character's offers, the item
// mall, the season ranks, the looks): the body checks the upper end.
struct NonNegative {
  static std::string Refusal(const Player& player, std::int64_t value);
};
struct Positive {
  static std::string Refusal(const Player& player, std::int64_t value);
};
struct Finite {
  static std::string Refusal(const Player& player, engine::Vector2 value);
  static std::string Refusal(const Player& player, double value);
};
// A direction: finite and of length 1 (within kTolerance); the bodies keep it to the four.
struct Direction {
  static constexpr float kTolerance = 0.1f;
  static std::string Refusal(const Player& player, engine::Vector2 value);
};
// An object the player's connection observes, or none: a client cannot reach
// what it has never been shown by knowing its id.
struct Observed {
  static std::string Refusal(const Player& player, engine::NetworkIdentity* identity);
};
// A trained skill, or -1 for none.
struct TrainingType {
  static std::string Refusal(const Player& player, std::int8_t value);
};
// A name, a title, a notice, a coupon: at most kMaxCharacters characters.
struct ShortText {
  static constexpr std::size_t kMaxCharacters = 64;
  static std::string Refusal(const Player& player, const std::string& text);
};

}  // namespace call_rules
}  // namespace kv
