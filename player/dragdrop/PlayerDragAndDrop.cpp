/*
 * Turns drag-and-drop messages from the user interface into actions of the player. HandleMessage
 * finds the handler by the message's name; the handler unpacks the source and target indices,
 * checks what it needs and then does one of two things. Moves of items, trade offers and drops to
 * the ground are sent as commands, and the lists of items are not changed here. The skill bar, the
 * crafting ingredients and the slot chosen for sale are changed directly on this side.
 */
#include <algorithm>
#include <utility>

#include "core/support/Utils.h"
#include "engine/input/Input.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "player/Player.h"
#include "player/dragdrop/NpcWindowIndices.h"

namespace kv {
namespace {

// The two indices of a drop: {source, target}.
std::optional<std::pair<int, int>> FromTo(const std::vector<std::int32_t>& slotIndices, std::string_view handler) {
  // The order matters to the callers: first is where the drag began, second is where it ended.
  if (slotIndices.size() == 2) return std::pair{slotIndices[0], slotIndices[1]};
  engine::Log::Warning("{}: a drop names two slots, not {}", handler, slotIndices.size());
  return std::nullopt;
}

template <class List>
bool InRange(const List& list, int index, std::string_view what) {
  // The size is cast to int rather than the index to an unsigned type, so a negative index stays
  // negative and is refused for lists with unsigned sizes too. A refusal is logged, whereas Filled
  // below fails silently.
  if (index >= 0 && index < static_cast<int>(list.size())) return true;
  engine::Log::Warning("drag and drop: no {} slot {}", what, index);
  return false;
}

// The slot when it is there and holds something.
const ItemSlot* Filled(const SyncListItemSlot& list, int index) {
  // The bounds come first, so the list is not read outside its range. The pointer returned leads
  // into the list itself and must not be kept across a change to it.
  if (index < 0 || index >= list.size() || list[index].amount <= 0) return nullptr;
  return &list[index];
}

// An empty slot or a wrong index arrives as null and counts as not equal, so a merge needs two
// filled slots.
bool BothEqualItems(const ItemSlot* a, const ItemSlot* b) { return a && b && a->item == b->item; }

}  // namespace

void Player::OnDragAndDrop_InventorySlot_InventorySlot(std::vector<std::int32_t> slotIndices) {
  const auto slots = FromTo(slotIndices, "OnDragAndDrop_InventorySlot_InventorySlot");
  if (!slots) return;
  const auto [from, to] = *slots;
  // Merging is decided before the split keys are looked at: equal items are merged even while such
  // a key is held.
  if (BothEqualItems(Filled(inventory, from), Filled(inventory, to))) {
    cmdInventoryMerge.Send(*this, from, to);
    return;
  }
  engine::Input& input = world().input();
  // With a split key down nothing is sent for unequal or empty slots, so the drop does not turn
  // into a swap.
  if (std::any_of(inventorySplitKeys.begin(), inventorySplitKeys.end(), [&](engine::KeyCode key) { return input.GetKey(key); }))
    return;
  cmdSwapInventoryInventory.Send(*this, from, to);
}

// Only the inventory index is sent. The target index must be present for FromTo but is not used.
void Player::OnDragAndDrop_InventorySlot_TrashSlot(std::vector<std::int32_t> slotIndices) {
  if (const auto slots = FromTo(slotIndices, "OnDragAndDrop_InventorySlot_TrashSlot"))
    cmdSwapInventoryTrash.Send(*this, slots->first);
}

// The reverse of the handler above: here the target index is the one that counts, and the source
// index goes unused.
void Player::OnDragAndDrop_TrashSlot_InventorySlot(std::vector<std::int32_t> slotIndices) {
  if (const auto slots = FromTo(slotIndices, "OnDragAndDrop_TrashSlot_InventorySlot"))
    cmdSwapTrashInventory.Send(*this, slots->second);
}

// The swap is also the way taken when a slot is empty, as when an item is put into a free
// equipment slot.
void Player::OnDragAndDrop_InventorySlot_EquipmentSlot(std::vector<std::int32_t> slotIndices) {
  const auto slots = FromTo(slotIndices, "OnDragAndDrop_InventorySlot_EquipmentSlot");
  if (!slots) return;
  const auto [from, to] = *slots;
  if (BothEqualItems(Filled(inventory, from), Filled(equipment, to))) cmdMergeInventoryEquip.Send(*this, from, to);
  else cmdSwapInventoryEquip.Send(*this, from, to);
}

// One swap command serves both directions, while merging has a command for each. Equipment slot 2
// dropped on inventory slot 5 merges as (2, 5) but swaps as (5, 2).
void Player::OnDragAndDrop_EquipmentSlot_InventorySlot(std::vector<std::int32_t> slotIndices) {
  const auto slots = FromTo(slotIndices, "OnDragAndDrop_EquipmentSlot_InventorySlot");
  if (!slots) return;
  const auto [from, to] = *slots;
  // The swap takes the inventory index first.
  if (BothEqualItems(Filled(equipment, from), Filled(inventory, to))) cmdMergeEquipInventory.Send(*this, from, to);
  else cmdSwapInventoryEquip.Send(*this, to, from);
}

// The skill bar remembers the item's name and not its slot, so the entry does not depend on where
// the item lies later. No command is sent.
void Player::OnDragAndDrop_InventorySlot_SkillbarSlot(std::vector<std::int32_t> slotIndices) {
  const auto slots = FromTo(slotIndices, "OnDragAndDrop_InventorySlot_SkillbarSlot");
  if (!slots || !InRange(inventory, slots->first, "inventory") || !InRange(skillbar, slots->second, "skill bar")) return;
  skillbar[static_cast<std::size_t>(slots->second)].reference = inventory[slots->first].item.name();
}

void Player::OnDragAndDrop_EquipmentSlot_SkillbarSlot(std::vector<std::int32_t> slotIndices) {
  const auto slots = FromTo(slotIndices, "OnDragAndDrop_EquipmentSlot_SkillbarSlot");
  if (!slots || !InRange(equipment, slots->first, "equipment") || !InRange(skillbar, slots->second, "skill bar")) return;
  skillbar[static_cast<std::size_t>(slots->second)].reference = equipment[slots->first].item.name();
}

// Skill names go into the same reference field as item names.
void Player::OnDragAndDrop_SkillsSlot_SkillbarSlot(std::vector<std::int32_t> slotIndices) {
  const auto slots = FromTo(slotIndices, "OnDragAndDrop_SkillsSlot_SkillbarSlot");
  if (!slots || !InRange(skills, slots->first, "skill") || !InRange(skillbar, slots->second, "skill bar")) return;
  skillbar[static_cast<std::size_t>(slots->second)].reference = skills[slots->first].name();
}

void Player::OnDragAndDrop_SkillbarSlot_SkillbarSlot(std::vector<std::int32_t> slotIndices) {
  const auto slots = FromTo(slotIndices, "OnDragAndDrop_SkillbarSlot_SkillbarSlot");
  if (!slots || !InRange(skillbar, slots->first, "skill bar") || !InRange(skillbar, slots->second, "skill bar")) return;
  // The hot keys stay with their slots.
  std::swap(skillbar[static_cast<std::size_t>(slots->first)].reference,
            skillbar[static_cast<std::size_t>(slots->second)].reference);
}

// An item that is not tradable, or whose linked value is not 0, is ignored without a message to
// the log.
void Player::OnDragAndDrop_InventorySlot_TradingSlot(std::vector<std::int32_t> slotIndices) {
  const auto slots = FromTo(slotIndices, "OnDragAndDrop_InventorySlot_TradingSlot");
  if (!slots) return;
  const ItemSlot* offered = Filled(inventory, slots->first);
  if (offered && offered->item.tradable() && offered->item.linked == 0)
    cmdTradeOfferItem.Send(*this, slots->first, slots->second);
}

// Nothing is sold here. The slot is only noted for the shop window, and only for an item that can
// be sold and is not summoned; otherwise the earlier choice stays.
void Player::OnDragAndDrop_InventorySlot_NpcSellSlot(std::vector<std::int32_t> slotIndices) {
  const auto slots = FromTo(slotIndices, "OnDragAndDrop_InventorySlot_NpcSellSlot");
  if (!slots) return;
  const ItemSlot* sold = Filled(inventory, slots->first);
  if (sold && sold->item.sellable() && !sold->item.summoned) world().Get<NpcWindowIndices>().sellIndex = slots->first;
}

void Player::OnDragAndDrop_InventorySlot_CraftingIngredientSlot(std::vector<std::int32_t> slotIndices) {
  const auto slots = FromTo(slotIndices, "OnDragAndDrop_InventorySlot_CraftingIngredientSlot");
  if (!slots || !InRange(craftingIndices, slots->second, "crafting ingredient")) return;
  // The ingredients are locked while a request is running; the two other handlers that change them
  // make the same test.
  if (craftingState == CraftingState::InProgress) return;
  // An inventory slot can fill only one ingredient place. With {3, -1, -1}, dropping inventory
  // slot 3 on the second place changes nothing.
  if (std::find(craftingIndices.begin(), craftingIndices.end(), slots->first) != craftingIndices.end()) return;
  craftingIndices[static_cast<std::size_t>(slots->second)] = slots->first;
  // A success or failure shown for the former ingredients no longer applies once they change.
  craftingState = CraftingState::None;
}

void Player::OnDragAndDrop_CraftingIngredientSlot_CraftingIngredientSlot(std::vector<std::int32_t> slotIndices) {
  const auto slots = FromTo(slotIndices, "OnDragAndDrop_CraftingIngredientSlot_CraftingIngredientSlot");
  if (!slots || !InRange(craftingIndices, slots->first, "crafting ingredient") ||
      !InRange(craftingIndices, slots->second, "crafting ingredient"))
    return;
  if (craftingState == CraftingState::InProgress) return;
  // An empty place holds -1 and is swapped like a filled one, so this also moves an ingredient:
  // {3, -1} becomes {-1, 3}.
  std::swap(craftingIndices[static_cast<std::size_t>(slots->first)],
            craftingIndices[static_cast<std::size_t>(slots->second)]);
  craftingState = CraftingState::None;
}

// Only the reference is emptied; the rest of the skill bar entry stays.
void Player::OnDragAndClear_SkillbarSlot(std::int32_t slotIndex) {
  if (InRange(skillbar, slotIndex, "skill bar")) skillbar[static_cast<std::size_t>(slotIndex)].reference.clear();
}

void Player::OnDragAndClear_TradingSlot(std::int32_t slotIndex) { cmdTradeOfferItemClear.Send(*this, slotIndex); }

// There is a single slot for sale, so the index passed in is not needed.
void Player::OnDragAndClear_NpcSellSlot(std::int32_t) { world().Get<NpcWindowIndices>().sellIndex = -1; }

void Player::OnDragAndClear_CraftingIngredientSlot(std::int32_t slotIndex) {
  // The state is tested first, so during a running request even a wrong index returns without a
  // warning.
  if (craftingState == CraftingState::InProgress || !InRange(craftingIndices, slotIndex, "crafting ingredient")) return;
  craftingIndices[static_cast<std::size_t>(slotIndex)] = -1;
  craftingState = CraftingState::None;
}

// A drag that ends over the user interface was let go on a window and does not drop the item. Only
// a release outside it sends the command.
void Player::OnDragAndClear_InventorySlot(std::int32_t slotIndex) {
  if (!Utils::IsCursorOverUserInterface()) cmdDropItemFromInventory.Send(*this, slotIndex);
}

void Player::OnDragAndClear_EquipmentSlot(std::int32_t slotIndex) {
  if (!Utils::IsCursorOverUserInterface()) cmdDropItemFromEquipment.Send(*this, slotIndex);
}

// Messages arrive by name, so a handler can be reached this way only if it has an entry in this
// table, and the string must match the name the sender uses. The handlers take either a list of
// indices or a single index.
bool Player::HandleMessage(std::string_view name, const engine::MessageArg& arg) {
  using Table = engine::MessageTable<Player>;
  // Both statics are built on the first call and shared by all players, so they must hold nothing
  // that belongs to one player.
  static const Table::Entry entries[] = {
      {"OnDragAndDrop_InventorySlot_InventorySlot", &Table::Call<&Player::OnDragAndDrop_InventorySlot_InventorySlot>},
      {"OnDragAndDrop_InventorySlot_TrashSlot", &Table::Call<&Player::OnDragAndDrop_InventorySlot_TrashSlot>},
      {"OnDragAndDrop_TrashSlot_InventorySlot", &Table::Call<&Player::OnDragAndDrop_TrashSlot_InventorySlot>},
      {"OnDragAndDrop_InventorySlot_EquipmentSlot", &Table::Call<&Player::OnDragAndDrop_InventorySlot_EquipmentSlot>},
      {"OnDragAndDrop_EquipmentSlot_InventorySlot", &Table::Call<&Player::OnDragAndDrop_EquipmentSlot_InventorySlot>},
      {"OnDragAndDrop_InventorySlot_SkillbarSlot", &Table::Call<&Player::OnDragAndDrop_InventorySlot_SkillbarSlot>},
      {"OnDragAndDrop_EquipmentSlot_SkillbarSlot", &Table::Call<&Player::OnDragAndDrop_EquipmentSlot_SkillbarSlot>},
      {"OnDragAndDrop_SkillsSlot_SkillbarSlot", &Table::Call<&Player::OnDragAndDrop_SkillsSlot_SkillbarSlot>},
      {"OnDragAndDrop_SkillbarSlot_SkillbarSlot", &Table::Call<&Player::OnDragAndDrop_SkillbarSlot_SkillbarSlot>},
      {"OnDragAndDrop_InventorySlot_TradingSlot", &Table::Call<&Player::OnDragAndDrop_InventorySlot_TradingSlot>},
      {"OnDragAndDrop_InventorySlot_NpcSellSlot", &Table::Call<&Player::OnDragAndDrop_InventorySlot_NpcSellSlot>},
      {"OnDragAndDrop_InventorySlot_CraftingIngredientSlot",
       &Table::Call<&Player::OnDragAndDrop_InventorySlot_CraftingIngredientSlot>},
      {"OnDragAndDrop_CraftingIngredientSlot_CraftingIngredientSlot",
       &Table::Call<&Player::OnDragAndDrop_CraftingIngredientSlot_CraftingIngredientSlot>},
      {"OnDragAndDrop_InventorySlot_ExampleSlot", &Table::Call<&Player::OnDragAndDrop_InventorySlot_ExampleSlot>},
      {"OnDragAndClear_SkillbarSlot", &Table::Call<&Player::OnDragAndClear_SkillbarSlot>},
      {"OnDragAndClear_TradingSlot", &Table::Call<&Player::OnDragAndClear_TradingSlot>},
      {"OnDragAndClear_NpcSellSlot", &Table::Call<&Player::OnDragAndClear_NpcSellSlot>},
      {"OnDragAndClear_CraftingIngredientSlot", &Table::Call<&Player::OnDragAndClear_CraftingIngredientSlot>},
      {"OnDragAndClear_InventorySlot", &Table::Call<&Player::OnDragAndClear_InventorySlot>},
      {"OnDragAndClear_EquipmentSlot", &Table::Call<&Player::OnDragAndClear_EquipmentSlot>},
      {"OnDragAndClear_ExampleSlot", &Table::Call<&Player::OnDragAndClear_ExampleSlot>},
  };
  static const Table table(entries);
  // Entity is asked only when the table did not take the message, so an entry here comes before a
  // handler of the same name there.
  return table.Dispatch(*this, name, arg) || Entity::HandleMessage(name, arg);
}

}  // namespace kv
