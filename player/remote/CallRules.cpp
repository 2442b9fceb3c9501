/*
 * Judges the arguments of a player's remote calls one at a time, without changing the player. The
 * index rules look up the present size of their list and hand it to IndexRefusal, the shared range
 * test. The rules for numbers, vectors and text look at the value alone, while Observed asks the
 * player's connection. An index is judged against the list as it stands at that moment, so an
 * answer does not hold after the list changes.
 */
#include "player/remote/CallRules.h"

#include <cmath>
#include <set>

#include <fmt/format.h>

#include "economy/SyncListItemDelivery.h"
#include "net/NetworkConnection.h"
#include "net/NetworkIdentity.h"
#include "player/ExperienceType.h"
#include "player/Player.h"

namespace kv::call_rules {
namespace {

// With count 20, index 19 passes while 20 and -1 are refused; with count 0 no index passes.
std::string IndexRefusal(std::int32_t index, int count, std::string_view list) {
  if (index >= 0 && index < count) return {};
  return fmt::format("{} is no index of the {} {}", index, count, list);
}

// The owner-only lists read as empty on a player without its owner-only component.
int OwnerListSize(const Player& player, int (*size)(const PlayerSyncToOwner&)) {
  const PlayerSyncToOwner* owner = player.m_PlayerSyncToOwner.get();
  return owner ? size(*owner) : 0;
}

// Counts every byte except UTF-8 continuation bytes, whose top two bits are 10. A two-byte letter
// such as C3 A9 counts once: C3 masks to C0 and is counted, A9 masks to 80 and is not.
std::size_t Utf8Characters(const std::string& text) {
  std::size_t count = 0;
  for (const char byte : text)
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace

std::string InventoryIndex::Refusal(const Player& player, std::int32_t index) {
  return IndexRefusal(index, player.inventory.size(), "inventory slots");
}

// The -1 has to be let through before the range test, which would refuse it.
std::string InventoryIndexOrSpace::Refusal(const Player& player, std::int32_t index) {
  return index == -1 ? std::string() : InventoryIndex::Refusal(player, index);
}

std::string EquipmentIndex::Refusal(const Player& player, std::int32_t index) {
  return IndexRefusal(index, player.equipment.size(), "equipment slots");
}

std::string SkillIndex::Refusal(const Player& player, std::int32_t index) {
  return IndexRefusal(index, player.skills.size(), "skills");
}

std::string PetBagIndex::Refusal(const Player& player, std::int32_t index) {
  return IndexRefusal(index, OwnerListSize(player, [](const PlayerSyncToOwner& o) { return o.inventoryPet.size(); }),
                      "pet bag slots");
}

std::string BankIndex::Refusal(const Player& player, std::int32_t index) {
  return IndexRefusal(index, OwnerListSize(player, [](const PlayerSyncToOwner& o) { return o.inventoryBank.size(); }),
                      "bank slots");
}

std::string DeliveryIndex::Refusal(const Player& player, std::int32_t index) {
  return IndexRefusal(index, OwnerListSize(player, [](const PlayerSyncToOwner& o) { return o.itemDelivery->size(); }),
                      "deliveries");
}

std::string TradeOfferIndex::Refusal(const Player& player, std::int32_t index) {
  return IndexRefusal(index, player.tradeOfferItems.size(), "trade offer slots");
}

std::string CraftingIndex::Refusal(const Player& player, std::int32_t index) {
  return IndexRefusal(index, static_cast<int>(player.craftingIndices.size()), "crafting slots");
}

// Without a target the count is 0, so every index is refused.
std::string LootIndex::Refusal(const Player& player, std::int32_t index) {
  const Entity* corpse = player.target();
  return IndexRefusal(index, corpse ? corpse->inventory.size() : 0, "slots of the target");
}

// With 20 slots, {3, -1, 5, -1} passes, while {3, 5, 3} is refused at the second 3.
std::string IngredientIndices::Refusal(const Player& player, const std::vector<std::int32_t>& indices) {
  const int slots = player.inventory.size();
  // Testing the length first bounds the loop and the set by the inventory's size; entries of -1
  // count towards it.
  if (indices.size() > static_cast<std::size_t>(slots))
    return fmt::format("{} ingredients for {} inventory slots", indices.size(), slots);
  std::set<std::int32_t> seen;
  for (const std::int32_t index : indices) {
    // Skipped before the duplicate test, so -1 may occur more than once.
    if (index == -1) continue;
    if (std::string refused = IndexRefusal(index, slots, "inventory slots"); !refused.empty()) return refused;
    if (!seen.insert(index).second) return fmt::format("the inventory slot {} is given twice", index);
  }
  return {};
}

std::string NonNegative::Refusal(const Player&, std::int64_t value) {
  return value >= 0 ? std::string() : fmt::format("{} is negative", value);
}

std::string Positive::Refusal(const Player&, std::int64_t value) {
  return value > 0 ? std::string() : fmt::format("{} is not positive", value);
}

std::string Finite::Refusal(const Player&, engine::Vector2 value) {
  return std::isfinite(value.x) && std::isfinite(value.y) ? std::string() : "a vector that is not finite";
}

std::string Finite::Refusal(const Player&, double value) {
  return std::isfinite(value) ? std::string() : "a number that is not finite";
}

// Accepts lengths from about 0.9 to 1.1: (0.6, 0.8) passes, (1, 1) with length 1.41 does not, and
// neither does the zero vector. The finite test comes first so that NaN and infinity get their own
// reason.
std::string Direction::Refusal(const Player& player, engine::Vector2 value) {
  if (std::string refusal = Finite::Refusal(player, value); !refusal.empty()) return refusal;
  const float length = value.magnitude();
  if (std::fabs(length - 1) <= kTolerance) return {};
  return fmt::format("a direction of length {}", length);
}

// None is accepted, so a body must still test its argument for null. A player without a connection
// is refused any object.
std::string Observed::Refusal(const Player& player, engine::NetworkIdentity* identity) {
  if (!identity) return {};
  const engine::NetworkConnection* connection = player.connectionToClient();
  if (connection && connection->observing().contains(identity)) return {};
  return fmt::format("object {} is not observed by the player's connection", identity->netId());
}

// MAX is the exclusive upper end: the last accepted value is one below it.
std::string TrainingType::Refusal(const Player&, std::int8_t value) {
  const int type = value;
  if (type >= -1 && type < static_cast<int>(ExperienceType::MAX)) return {};
  return fmt::format("{} is neither a trained skill nor -1", type);
}

// The limit is inclusive and in characters, not bytes: 64 two-byte letters take 128 bytes and
// pass, a 65th is refused.
std::string ShortText::Refusal(const Player&, const std::string& text) {
  const std::size_t characters = Utf8Characters(text);
  if (characters <= kMaxCharacters) return {};
  return fmt::format("a text of {} characters is longer than {}", characters, kMaxCharacters);
}

}  // namespace kv::call_rules
