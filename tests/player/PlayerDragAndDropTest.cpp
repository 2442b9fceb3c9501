/*
 * Checks what a client does when an interface slot is dragged onto another or let go elsewhere.
 * Most tests send the player's object the drag message directly through Drop or Clear, step the
 * worlds and then look either at the recorded commands or at state held on the client.
 * SlotWindowTest instead builds real slots on a canvas and moves the mouse, so the message comes
 * from UIDragAndDropable. Each test starts from the inventory and equipment that SetUp gives
 * Alice, and the slot numbers in the tests refer to that layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "hud/common/UIDragAndDropable.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "net/RemoteCall.h"
#include "player/dragdrop/NpcWindowIndices.h"
#include "tests/player/DollWorld.h"
#include "ui/UiSystem.h"
#include "ui/rect/Canvas.h"
#include "ui/rect/RectTransform.h"
#include "ui/widgets/Image.h"

namespace kv {
namespace {

using engine::RemoteCallHash;

// Recorded commands carry only a hash, so expected names are hashed the same way, with the class
// name "Player", before comparing.
std::int32_t Cmd(const char* name) { return RemoteCallHash("Player", name); }

// Alice's inventory: 0 and 1 hold equal plates, 2 a robe, 3 is empty, 4 a bound
// plate; she wears a plate in slot 2 and a circlet in slot 0.
class PlayerDragAndDropTest : public ::testing::Test {
 protected:
  // Alice is filled on the object AddDoll returns, then the worlds step before the client's copy
  // is fetched. The tests act on that copy, so items added after the steps would not be there yet.
  void SetUp() override {
    worlds.ConnectAll();
    Player& alice = worlds.AddDoll(0, "Alice");
    // The empty name adds a default ItemSlot, which keeps index 3 present but empty and pushes the
    // bound plate to index 4.
    for (const char* item : {"Plate", "Plate", "Robe", ""})
      alice.inventory.Add(*item ? ItemSlot(test::ItemNamed(item), 1) : ItemSlot());
    ItemSlot bound(test::ItemNamed("Plate"), 1);
    bound.item.linked = 1;
    alice.inventory.Add(bound);
    alice.equipment.Set(2, ItemSlot(test::ItemNamed("Plate"), 1));
    alice.equipment.Set(0, ItemSlot(test::ItemNamed("Circlet"), 1));
    worlds.Step(2);
    player = worlds.Copy<Player>(0, alice);
    // Three empty slots, whatever the start restored.
    player->skillbar.assign(3, SkillbarEntry{});
    // -1 marks a crafting slot that holds no inventory index. The list length also sets the valid
    // range, here 0 and 1.
    player->craftingIndices = {-1, -1};
    // Recording starts last, so commands sent during the set-up are not asked for. The tests clear
    // this same list between actions.
    sent = &worlds.RecordCommands();
  }
  // The message name is built from the source tag and the target tag, and the two indices travel
  // as one vector. The scope makes client 0's world current while the handler runs, and it ends
  // before the worlds step.
  void Drop(const std::string& pair, int from, int to) {
    {
      engine::World::Scope scope(worlds.clientWorld(0));
      player->sceneObject().SendMessage("OnDragAndDrop_" + pair, std::vector<std::int32_t>{from, to});
    }
    worlds.Step(2);
  }
  // A clear has no target, so the message carries a single index rather than a vector. The
  // explicit std::int32_t keeps the argument's type fixed.
  void Clear(const std::string& tag, int index) {
    {
      engine::World::Scope scope(worlds.clientWorld(0));
      player->sceneObject().SendMessage("OnDragAndClear_" + tag, std::int32_t{index});
    }
    worlds.Step(2);
  }

  test::DollWorlds worlds;
  Player* player = nullptr;
  std::vector<test::DollWorlds::Sent>* sent = nullptr;
};

// The rows rely on the slots staying as SetUp left them: the fourth expects slots 0 and 1 to merge
// again after earlier rows asked for a merge and two swaps. Equal items merge, while different
// items or an empty target swap. With shift held, the merge is still sent but the two swaps are
// not. CmdSwapInventoryEquip takes the inventory index first in both directions, so equipment 0
// dropped on inventory 2 gives {2, 0}.
TEST_F(PlayerDragAndDropTest, EachDropOfSlotsIssuesItsCommand) {
  const struct {
    const char* pair;
    int from, to;
    bool shift;
    const char* command;  // none: nothing is sent
    std::vector<std::int32_t> arguments;
  } cases[] = {
      {"InventorySlot_InventorySlot", 0, 1, false, "CmdInventoryMerge", {0, 1}},
      {"InventorySlot_InventorySlot", 0, 2, false, "CmdSwapInventoryInventory", {0, 2}},
      {"InventorySlot_InventorySlot", 0, 3, false, "CmdSwapInventoryInventory", {0, 3}},
      {"InventorySlot_InventorySlot", 0, 1, true, "CmdInventoryMerge", {0, 1}},
      {"InventorySlot_InventorySlot", 0, 2, true, nullptr, {}},
      {"InventorySlot_InventorySlot", 0, 3, true, nullptr, {}},
      {"InventorySlot_TrashSlot", 2, 0, false, "CmdSwapInventoryTrash", {2}},
      {"TrashSlot_InventorySlot", 0, 3, false, "CmdSwapTrashInventory", {3}},
      {"InventorySlot_EquipmentSlot", 0, 2, false, "CmdMergeInventoryEquip", {0, 2}},
      {"InventorySlot_EquipmentSlot", 2, 2, false, "CmdSwapInventoryEquip", {2, 2}},
      {"EquipmentSlot_InventorySlot", 2, 1, false, "CmdMergeEquipInventory", {2, 1}},
      {"EquipmentSlot_InventorySlot", 0, 2, false, "CmdSwapInventoryEquip", {2, 0}},
      {"InventorySlot_TradingSlot", 0, 1, false, "CmdTradeOfferItem", {0, 1}},
      {"InventorySlot_TradingSlot", 4, 1, false, nullptr, {}},
      {"InventorySlot_TradingSlot", 3, 1, false, nullptr, {}},
      {"EquipmentSlot_EquipmentSlot", 0, 2, false, nullptr, {}},
      {"SkillbarSlot_InventorySlot", 0, 2, false, nullptr, {}},
  };
  engine::Input& input = worlds.clientWorld(0).input();
  for (const auto& c : cases) {
    sent->clear();
    if (c.shift) input.SetKey(engine::KeyCode::LeftShift, true);
    Drop(c.pair, c.from, c.to);
    // Shift is released after every row, otherwise it would stay down and change the rows that
    // follow.
    input.SetKey(engine::KeyCode::LeftShift, false);
    const std::string what = std::string(c.pair) + " " + std::to_string(c.from) + " to " + std::to_string(c.to);
    if (!c.command) {
      EXPECT_TRUE(sent->empty()) << what;
      continue;
    }
    // A fatal check, because front() on an empty list is undefined.
    ASSERT_EQ(sent->size(), 1u) << what;
    EXPECT_EQ(sent->front().hash, Cmd(c.command)) << what;
    EXPECT_EQ(sent->front().arguments, c.arguments) << what;
  }
}

// The same clear of inventory slot 2 is made twice. With the pointer over the world it sends a
// drop command, and with the pointer over the interface it sends nothing.
TEST_F(PlayerDragAndDropTest, ClearsOverTheWorldDropOnTheGroundAndOverAWindowDoNothing) {
  Clear("InventorySlot", 2);
  Clear("EquipmentSlot", 0);
  Clear("TradingSlot", 1);
  ASSERT_EQ(sent->size(), 3u);
  EXPECT_EQ((*sent)[0].hash, Cmd("CmdDropItemFromInventory"));
  EXPECT_EQ((*sent)[1].hash, Cmd("CmdDropItemFromEquipment"));
  EXPECT_EQ((*sent)[2].hash, Cmd("CmdTradeOfferItemClear"));
  sent->clear();
  worlds.clientWorld(0).input().SetPointerOverUserInterface(engine::Input::kMousePointer, true);
  Clear("InventorySlot", 2);
  EXPECT_TRUE(sent->empty());
}

// Skill bar entries hold names, not indices. After the two drops the bar reads Robe, Circlet; the
// swap makes it Circlet, Robe, while the hot key set on slot 0 stays there. Clearing slot 1 then
// removes Robe, and no command has been sent throughout.
TEST_F(PlayerDragAndDropTest, TheSkillBarTakesNamesSwapsAndClearsOnTheClientAlone) {
  Drop("InventorySlot_SkillbarSlot", 2, 0);
  Drop("EquipmentSlot_SkillbarSlot", 0, 1);
  EXPECT_EQ(player->skillbar[0].reference, "Robe");
  EXPECT_EQ(player->skillbar[1].reference, "Circlet");
  player->skillbar[0].hotKey = engine::KeyCode::Alpha1;
  Drop("SkillbarSlot_SkillbarSlot", 0, 1);
  EXPECT_EQ(player->skillbar[0].reference, "Circlet");
  EXPECT_EQ(player->skillbar[0].hotKey, engine::KeyCode::Alpha1) << "keys stay with their slots";
  Clear("SkillbarSlot", 1);
  EXPECT_EQ(player->skillbar[1].reference, "");
  EXPECT_TRUE(sent->empty());
}

// A drop between crafting slots swaps them, turning {2, -1} into {-1, 2}. A clear is ignored while
// the state is InProgress; after Failed it empties the slot and also puts the state back to None.
TEST_F(PlayerDragAndDropTest, CraftingSlotsTakeEachInventorySlotOnceAndStayWhileCrafting) {
  Drop("InventorySlot_CraftingIngredientSlot", 2, 0);
  Drop("InventorySlot_CraftingIngredientSlot", 2, 1);
  EXPECT_EQ(player->craftingIndices, (std::vector<std::int32_t>{2, -1})) << "the same slot twice is refused";
  Drop("CraftingIngredientSlot_CraftingIngredientSlot", 0, 1);
  EXPECT_EQ(player->craftingIndices, (std::vector<std::int32_t>{-1, 2}));
  player->craftingState = CraftingState::InProgress;
  Clear("CraftingIngredientSlot", 1);
  EXPECT_EQ(player->craftingIndices, (std::vector<std::int32_t>{-1, 2}));
  player->craftingState = CraftingState::Failed;
  Clear("CraftingIngredientSlot", 1);
  EXPECT_EQ(player->craftingIndices, (std::vector<std::int32_t>{-1, -1}));
  EXPECT_EQ(player->craftingState, CraftingState::None);
}

// Each row has one index out of range: there are two crafting slots, so 5 fails, and three skill
// bar slots, so 9 fails. Both lists must come out unchanged.
TEST_F(PlayerDragAndDropTest, SlotIndicesOutsideTheListsAreRefusedWithAWarning) {
  const struct {
    const char* pair;
    int from, to;
  } cases[] = {
      {"InventorySlot_CraftingIngredientSlot", 2, 5},
      {"CraftingIngredientSlot_CraftingIngredientSlot", -1, 0},
      {"InventorySlot_SkillbarSlot", 2, 9},
      {"SkillsSlot_SkillbarSlot", 40, 0},
  };
  for (const auto& c : cases) {
    // A fresh capture for each row, so that a warning from an earlier row cannot satisfy the
    // check.
    engine::LogCapture log;
    Drop(c.pair, c.from, c.to);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "drag and drop: no")) << c.pair;
  }
  EXPECT_EQ(player->craftingIndices, (std::vector<std::int32_t>{-1, -1}));
  EXPECT_EQ(player->skillbar[0].reference, "");
}

TEST_F(PlayerDragAndDropTest, TheShopSellSlotTakesSellableItemsOnly) {
  // The sell slot's index lives in the client's world, not on the player, and -1 means nothing is
  // chosen.
  NpcWindowIndices& windows = worlds.clientWorld(0).Get<NpcWindowIndices>();
  Drop("InventorySlot_NpcSellSlot", 3, 0);
  EXPECT_EQ(windows.sellIndex, -1) << "an empty slot";
  Drop("InventorySlot_NpcSellSlot", 2, 0);
  EXPECT_EQ(windows.sellIndex, 2);
  Clear("NpcSellSlot", 0);
  EXPECT_EQ(windows.sellIndex, -1);
}

// Two inventory slots "0" and "1" of a window on client 0's screen, at (100, 100)
// and (200, 100), and a drag of the mouse from one point to another.
class SlotWindowTest : public PlayerDragAndDropTest {
 protected:
  void SetUp() override {
    PlayerDragAndDropTest::SetUp();
    engine::World& client = worlds.clientWorld(0);
    client.Get<ui::UiSystem>().screenSize({800, 600});
    engine::SceneObject& canvas = client.CreateObject("Canvas");
    canvas.AddComponent<ui::RectTransform>();
    canvas.AddComponent<ui::Canvas>();
    for (const char* name : {"0", "1"}) {
      // The object's name is its slot index and its tag is the slot kind, which is how a drag from
      // "0" to "1" ends up as an inventory merge with {0, 1}.
      engine::SceneObject& slot = client.CreateObject(name, &canvas.transform());
      slot.tag("InventorySlot");
      auto& rect = slot.AddComponent<ui::RectTransform>();
      rect.sizeDelta({50, 50});
      // Offsets count from the middle of the 800 by 600 screen, (400, 300), so -300 and -200
      // across give x = 100 and 200, and -200 down gives y = 100. At 50 wide, the slots cover x
      // from 75 to 125 and from 175 to 225.
      rect.anchoredPosition({name[0] == '0' ? -300.0f : -200.0f, -200});
      slot.AddComponent<ui::Image>();
      slot.AddComponent<UIDragAndDropable>();
    }
    worlds.Step();
  }
  // The pointer is placed before the button goes down, so the press lands on the starting point.
  // The move takes two frames: from (100, 100) to (200, 100) it passes (150, 100), in the gap
  // between the slots. The extra steps after the release let the drop be handled and its command
  // arrive.
  void DragMouse(engine::Vector2 from, engine::Vector2 to) {
    engine::Input& input = worlds.clientWorld(0).input();
    input.SetMousePosition({from.x, from.y, 0});
    input.SetKey(engine::KeyCode::Mouse0, true);
    worlds.Step();
    for (float share : {0.5f, 1.0f}) {
      input.SetMousePosition({from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share, 0});
      worlds.Step();
    }
    input.SetKey(engine::KeyCode::Mouse0, false);
    worlds.Step(3);
  }
};

// (500, 400) lies outside both slots, so that drag clears slot 0. (110, 100) is still inside slot
// 0, whose right edge is at 125, so nothing is sent.
TEST_F(SlotWindowTest, ADragBetweenSlotsBecomesTheirMessageAndOneLetGoOverTheWorldAClear) {
  sent->clear();
  DragMouse({100, 100}, {200, 100});
  ASSERT_EQ(sent->size(), 1u);
  EXPECT_EQ(sent->front().hash, Cmd("CmdInventoryMerge"));
  EXPECT_EQ(sent->front().arguments, (std::vector<std::int32_t>{0, 1}));
  sent->clear();
  DragMouse({100, 100}, {500, 400});
  ASSERT_EQ(sent->size(), 1u);
  EXPECT_EQ(sent->front().hash, Cmd("CmdDropItemFromInventory"));
  sent->clear();
  DragMouse({100, 100}, {110, 100});
  EXPECT_TRUE(sent->empty()) << "onto itself";
}

}  // namespace
}  // namespace kv
