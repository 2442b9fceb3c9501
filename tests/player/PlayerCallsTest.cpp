// The player's calls against their table: names exactly as written, direction,
// arguments in wire order, the hash of "Player" and the name.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/GameTypes.h"
#include "economy/ItemAuctionHouse.h"
#include "economy/ShopAttribute.h"
#include "economy/ShopComponents.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "net/NetworkIdentity.h"
#include "net/NetworkReader.h"
#include "net/RemoteCall.h"
#include "player/Player.h"
#include "social/ScoreLeaderBoard.h"

namespace kv {
namespace {

using engine::RemoteCallKind;
using Kind = RemoteCallKind;

// The names the call table gives the argument types.
template <class T>
std::string TypeName() {
  using U = std::remove_cvref_t<T>;
  // References and const are stripped first, so a parameter taken as const std::string& is named
  // like a plain one. The string branch must stay ahead of the value_type branch: std::string has
  // a value_type too, and its char has no name here. A container is named after its elements, so a
  // vector of std::int32_t gives "int[]". The last assertion depends on U, so it fires only for a
  // type that no branch names and stops the build instead of giving a wrong name.
  if constexpr (std::is_same_v<U, std::int32_t>) return "int";
  else if constexpr (std::is_same_v<U, std::int64_t>) return "long";
  else if constexpr (std::is_same_v<U, std::uint32_t>) return "uint";
  else if constexpr (std::is_same_v<U, std::uint16_t>) return "ushort";
  else if constexpr (std::is_same_v<U, std::uint8_t>) return "byte";
  else if constexpr (std::is_same_v<U, std::int8_t>) return "sbyte";
  else if constexpr (std::is_same_v<U, double>) return "double";
  else if constexpr (std::is_same_v<U, bool>) return "bool";
  else if constexpr (std::is_same_v<U, std::string>) return "string";
  else if constexpr (std::is_same_v<U, engine::Vector2>) return "2D vector";
  else if constexpr (std::is_same_v<U, engine::SceneObject*>) return "object";
  else if constexpr (std::is_same_v<U, engine::NetworkIdentity*>) return "identity";
  else if constexpr (std::is_same_v<U, Item>) return "Item";
  else if constexpr (std::is_same_v<U, ScoreLeaderBoard>) return "ScoreLeaderBoard";
  else if constexpr (std::is_same_v<U, ShopAttribute>) return "ShopAttribute";
  else if constexpr (std::is_same_v<U, ShopComponents>) return "ShopComponents";
  else if constexpr (std::is_same_v<U, ItemAuctionHouse>) return "ItemAuctionHouse";
  else if constexpr (requires { typename U::value_type; }) return TypeName<typename U::value_type>() + "[]";
  else static_assert(sizeof(U) == 0, "a type the call table does not name");
}

// What the code really declares for one call, gathered by Describe to be held against the expected
// columns of a Row.
struct Actual {
  // Not owned. It points at the descriptor's own call object, because the test compares this
  // address with the one the registry returns.
  const engine::RemoteCall* call;
  // The parameter list in the table's notation, for example "string, int[]", and empty for a call
  // without parameters.
  std::string arguments;
};

// Only the type of the method pointer matters: the compiler deduces A from it, and the pointer is
// neither named nor called. The pattern takes methods of Player that return void.
template <class... A>
std::string Arguments(void (Player::*)(A...)) {
  // The fold below runs from left to right, so the names come out in parameter order. For (int,
  // Vector2) the list is empty at first and becomes "int"; the second round puts ", " in front and
  // gives "int, 2D vector". With no parameters the fold does nothing and the list stays empty.
  std::string list;
  ((list += (list.empty() ? "" : ", ") + TypeName<A>()), ...);
  return list;
}

// Takes the method out of the descriptor's type instead of asking for it as an argument, so a row
// cannot pair one call with the signature of another. Descriptor may be any class template with a
// value followed by types, which lets one function serve commands and both kinds of RPC. The Rules
// are accepted but play no part in the comparison.
template <template <auto, class...> class Descriptor, auto Body, class... Rules>
Actual Describe(const Descriptor<Body, Rules...>& descriptor) {
  // Keeps the address of the call, so the descriptor must outlive the result; the ones passed
  // below are static members of Player.
  return {&descriptor.call(), Arguments(Body)};
}

// The first three fields are the expectation, written out by hand, and the last is taken from the
// code. Writing the expectation by computing it from Player would make the test agree with itself.
struct Row {
  // A view of a string literal, so it stays valid as long as the program runs.
  std::string_view name;
  // Compared with the registered kind and also used to count the commands and observer calls.
  Kind kind;
  // Compared as text with Actual::arguments, so the separator must be exactly a comma and one
  // space.
  std::string_view arguments;
  Actual actual;
};

// Holds each row against its registered call, then checks the totals. Name, kind and argument
// order are all part of what the two ends must agree on, so a failure here means that the wire
// format has changed, not just a label.
TEST(PlayerCallsTest, EveryCallIsRegisteredUnderPlayerWithItsNameDirectionAndArgumentsInWireOrder) {
  // A new call needs a row here and a change to the totals below. Names must be copied letter for
  // letter, as in "CmdTradeOfferItemInvenotry" or "TargethohohoSound": the hash is made from the
  // name, so tidying the spelling on one side gives a different call. Argument order matters just
  // as much, since a swap of "int, uint" changes what is read from the message. The order of the
  // rows has no effect on the checks.
  const std::vector<Row> table = {
      {"CmdDropItemFromInventory", Kind::Command, "int", Describe(Player::cmdDropItemFromInventory)},
      {"CmdDropItemFromEquipment", Kind::Command, "int", Describe(Player::cmdDropItemFromEquipment)},
      {"CmdItemPickup", Kind::Command, "object", Describe(Player::cmdItemPickup)},
      {"CmdMsgDeleteItems", Kind::Command, "", Describe(Player::cmdMsgDeleteItems)},
      {"CmdRespawn", Kind::Command, "", Describe(Player::cmdRespawn)},
      {"CmdCancelAction", Kind::Command, "", Describe(Player::cmdCancelAction)},
      {"CmdIncreaseStrength", Kind::Command, "", Describe(Player::cmdIncreaseStrength)},
      {"CmdIncreaseIntelligence", Kind::Command, "", Describe(Player::cmdIncreaseIntelligence)},
      {"CmdIncreaseDefense", Kind::Command, "", Describe(Player::cmdIncreaseDefense)},
      {"CmdIncreaseStamina", Kind::Command, "", Describe(Player::cmdIncreaseStamina)},
      {"CmdIncreaseAgility", Kind::Command, "", Describe(Player::cmdIncreaseAgility)},
      {"CmdTakeLootGold", Kind::Command, "", Describe(Player::cmdTakeLootGold)},
      {"CmdTakeLootItem", Kind::Command, "int", Describe(Player::cmdTakeLootItem)},
      {"CmdSwapInventoryTrash", Kind::Command, "int", Describe(Player::cmdSwapInventoryTrash)},
      {"CmdSwapTrashInventory", Kind::Command, "int", Describe(Player::cmdSwapTrashInventory)},
      {"CmdSwapInventoryInventory", Kind::Command, "int, int", Describe(Player::cmdSwapInventoryInventory)},
      {"CmdInventorySplit", Kind::Command, "int, int, int", Describe(Player::cmdInventorySplit)},
      {"CmdInventoryMerge", Kind::Command, "int, int", Describe(Player::cmdInventoryMerge)},
      {"CmdUnequip", Kind::Command, "int", Describe(Player::cmdUnequip)},
      {"CmdUseInventoryItem", Kind::Command, "int", Describe(Player::cmdUseInventoryItem)},
      {"CmdRemoveFromInventoryPet", Kind::Command, "int", Describe(Player::cmdRemoveFromInventoryPet)},
      {"CmdUseInventoryPetItem", Kind::Command, "int", Describe(Player::cmdUseInventoryPetItem)},
      {"CmdEquipmentEnchant", Kind::Command, "int, int", Describe(Player::cmdEquipmentEnchant)},
      {"CmdSwapInventoryEquip", Kind::Command, "int, int", Describe(Player::cmdSwapInventoryEquip)},
      {"CmdMergeInventoryEquip", Kind::Command, "int, int", Describe(Player::cmdMergeInventoryEquip)},
      {"CmdMergeEquipInventory", Kind::Command, "int, int", Describe(Player::cmdMergeEquipInventory)},
      {"CmdUseSkill", Kind::Command, "int, 2D vector", Describe(Player::cmdUseSkill)},
      {"CmdUpgradeSkill", Kind::Command, "int", Describe(Player::cmdUpgradeSkill)},
      {"CmdLearnSkill", Kind::Command, "int", Describe(Player::cmdLearnSkill)},
      {"CmdAbandonQuest", Kind::Command, "int", Describe(Player::cmdAbandonQuest)},
      {"CmdAcceptQuest", Kind::Command, "int", Describe(Player::cmdAcceptQuest)},
      {"CmdCompleteQuest", Kind::Command, "int", Describe(Player::cmdCompleteQuest)},
      {"CmdNpcBuyItem", Kind::Command, "int, int", Describe(Player::cmdNpcBuyItem)},
      {"CmdNpcSellItem", Kind::Command, "int, int", Describe(Player::cmdNpcSellItem)},
      {"CmdNpcTeleport", Kind::Command, "", Describe(Player::cmdNpcTeleport)},
      {"CmdNpcTeleportDungeon", Kind::Command, "", Describe(Player::cmdNpcTeleportDungeon)},
      {"CmdNpcTeleportArenaPet", Kind::Command, "", Describe(Player::cmdNpcTeleportArenaPet)},
      {"CmdNpcTeleportFootball", Kind::Command, "", Describe(Player::cmdNpcTeleportFootball)},
      {"CmdNpcTeleportCaptureTheFlag", Kind::Command, "", Describe(Player::cmdNpcTeleportCaptureTheFlag)},
      {"CmdTradeRequestSend", Kind::Command, "string", Describe(Player::cmdTradeRequestSend)},
      {"CmdTradeRequestAccept", Kind::Command, "", Describe(Player::cmdTradeRequestAccept)},
      {"CmdTradeRequestDecline", Kind::Command, "", Describe(Player::cmdTradeRequestDecline)},
      {"CmdTradeCancel", Kind::Command, "", Describe(Player::cmdTradeCancel)},
      {"CmdTradeOfferLock", Kind::Command, "", Describe(Player::cmdTradeOfferLock)},
      {"CmdTradeOfferGold", Kind::Command, "long", Describe(Player::cmdTradeOfferGold)},
      {"CmdTradeOfferItem", Kind::Command, "int, int", Describe(Player::cmdTradeOfferItem)},
      {"CmdUntradeItem", Kind::Command, "int", Describe(Player::cmdUntradeItem)},
      {"CmdTradeOfferItemInvenotry", Kind::Command, "int", Describe(Player::cmdTradeOfferItemInvenotry)},
      {"CmdTradeOfferItemClear", Kind::Command, "int", Describe(Player::cmdTradeOfferItemClear)},
      {"CmdTradeOfferAccept", Kind::Command, "", Describe(Player::cmdTradeOfferAccept)},
      {"CmdInventorySlotToCraftingIngredientSlot", Kind::Command, "int",
       Describe(Player::cmdInventorySlotToCraftingIngredientSlot)},
      {"CmdClearCraftingIngredientSlot", Kind::Command, "int", Describe(Player::cmdClearCraftingIngredientSlot)},
      {"CmdCraft", Kind::Command, "string, int[]", Describe(Player::cmdCraft)},
      {"CmdDestroyItem", Kind::Command, "int[]", Describe(Player::cmdDestroyItem)},
      {"CmdEquipmentUpgrade", Kind::Command, "int[]", Describe(Player::cmdEquipmentUpgrade)},
      {"CmdEnterCoupon", Kind::Command, "string", Describe(Player::cmdEnterCoupon)},
      {"CmdUnlockItem", Kind::Command, "int, int", Describe(Player::cmdUnlockItem)},
      {"CmdGuildInvite", Kind::Command, "string", Describe(Player::cmdGuildInvite)},
      {"CmdGuildInviteAccept", Kind::Command, "", Describe(Player::cmdGuildInviteAccept)},
      {"CmdGuildInviteDecline", Kind::Command, "", Describe(Player::cmdGuildInviteDecline)},
      {"CmdGuildKick", Kind::Command, "string", Describe(Player::cmdGuildKick)},
      {"CmdGuildPromote", Kind::Command, "string", Describe(Player::cmdGuildPromote)},
      {"CmdGuildDemote", Kind::Command, "string", Describe(Player::cmdGuildDemote)},
      {"CmdSetGuildNotice", Kind::Command, "string", Describe(Player::cmdSetGuildNotice)},
      {"CmdTerminateGuild", Kind::Command, "", Describe(Player::cmdTerminateGuild)},
      {"CmdCreateGuild", Kind::Command, "string", Describe(Player::cmdCreateGuild)},
      {"CmdLeaveGuild", Kind::Command, "", Describe(Player::cmdLeaveGuild)},
      {"CmdPartyInvite", Kind::Command, "string", Describe(Player::cmdPartyInvite)},
      {"CmdPartyInviteAccept", Kind::Command, "", Describe(Player::cmdPartyInviteAccept)},
      {"CmdPartyInviteDecline", Kind::Command, "", Describe(Player::cmdPartyInviteDecline)},
      {"CmdPartyKick", Kind::Command, "string", Describe(Player::cmdPartyKick)},
      {"CmdPartyLeave", Kind::Command, "", Describe(Player::cmdPartyLeave)},
      {"CmdPartySureLeave", Kind::Command, "", Describe(Player::cmdPartySureLeave)},
      {"CmdPartyDismiss", Kind::Command, "", Describe(Player::cmdPartyDismiss)},
      {"CmdPartySetExperienceShare", Kind::Command, "bool", Describe(Player::cmdPartySetExperienceShare)},
      {"CmdPartySetGoldShare", Kind::Command, "bool", Describe(Player::cmdPartySetGoldShare)},
      {"CmdPetUnsummon", Kind::Command, "", Describe(Player::cmdPetUnsummon)},
      {"CmdNpcReviveSummonable", Kind::Command, "int", Describe(Player::cmdNpcReviveSummonable)},
      {"CmdSetTarget", Kind::Command, "identity", Describe(Player::cmdSetTarget)},
      {"CmdSetLookDirection", Kind::Command, "2D vector", Describe(Player::cmdSetLookDirection)},
      {"CmdChestOpen", Kind::Command, "identity", Describe(Player::cmdChestOpen)},
      {"CmdInteractWithInteractable", Kind::Command, "identity", Describe(Player::cmdInteractWithInteractable)},
      {"CmdGetFlag", Kind::Command, "identity", Describe(Player::cmdGetFlag)},
      {"CmdIsWriting", Kind::Command, "", Describe(Player::cmdIsWriting)},
      {"CmdEndWriting", Kind::Command, "", Describe(Player::cmdEndWriting)},
      {"CmdSortInventoryPet", Kind::Command, "", Describe(Player::cmdSortInventoryPet)},
      {"CmdSortInventory", Kind::Command, "", Describe(Player::cmdSortInventory)},
      {"CmdRenamePet", Kind::Command, "int, string", Describe(Player::cmdRenamePet)},
      {"CmdBankToInventory", Kind::Command, "int", Describe(Player::cmdBankToInventory)},
      {"CmdDeliveryToInventory", Kind::Command, "int", Describe(Player::cmdDeliveryToInventory)},
      {"CmdInventoryToBank", Kind::Command, "int", Describe(Player::cmdInventoryToBank)},
      {"CmdSortInventoryBank", Kind::Command, "", Describe(Player::cmdSortInventoryBank)},
      {"CmdReceiptFromTransaction", Kind::Command, "string", Describe(Player::cmdReceiptFromTransaction)},
      {"CmdPurchaseItem", Kind::Command, "string", Describe(Player::cmdPurchaseItem)},
      {"CmdCollectSeasonLoot", Kind::Command, "int, bool", Describe(Player::cmdCollectSeasonLoot)},
      {"CmdUpdateLeaderBoard", Kind::Command, "", Describe(Player::cmdUpdateLeaderBoard)},
      {"CmdUpdateLeaderBoardGuild", Kind::Command, "", Describe(Player::cmdUpdateLeaderBoardGuild)},
      {"CmdUpdateLeaderBoardLevel", Kind::Command, "", Describe(Player::cmdUpdateLeaderBoardLevel)},
      {"CmdPlayerInit", Kind::Command, "", Describe(Player::cmdPlayerInit)},
      {"CmdUpdateHairDress", Kind::Command, "int, int, int", Describe(Player::cmdUpdateHairDress)},
      {"CmdOpenPvp", Kind::Command, "bool", Describe(Player::cmdOpenPvp)},
      {"CmdSwitchSkillTraining", Kind::Command, "sbyte", Describe(Player::cmdSwitchSkillTraining)},
      {"CmdUnbindItem", Kind::Command, "int", Describe(Player::cmdUnbindItem)},
      {"CmdSetTitle", Kind::Command, "string", Describe(Player::cmdSetTitle)},
      {"CmdDailyReward", Kind::Command, "", Describe(Player::cmdDailyReward)},
      {"CmdAddItemToAuctionHouse", Kind::Command, "int, uint", Describe(Player::cmdAddItemToAuctionHouse)},
      {"CmdCalculateTaxToSellToAuctionHouse", Kind::Command, "int, uint",
       Describe(Player::cmdCalculateTaxToSellToAuctionHouse)},
      {"CmdAuctionHouseItems", Kind::Command, "", Describe(Player::cmdAuctionHouseItems)},
      {"CmdBuyItemAuctionHouse", Kind::Command, "uint", Describe(Player::cmdBuyItemAuctionHouse)},
      {"CmdAddFriend", Kind::Command, "string", Describe(Player::cmdAddFriend)},
      {"CmdAddIgnore", Kind::Command, "string", Describe(Player::cmdAddIgnore)},
      {"CmdRemoveFriend", Kind::Command, "string", Describe(Player::cmdRemoveFriend)},
      {"CmdLaunchEmojie", Kind::Command, "ushort", Describe(Player::cmdLaunchEmojie)},
      {"CmdSkipTutorial", Kind::Command, "", Describe(Player::cmdSkipTutorial)},
      {"CmdSwitchPetColor", Kind::Command, "int", Describe(Player::cmdSwitchPetColor)},
      {"CmdSwitchMountColor", Kind::Command, "int", Describe(Player::cmdSwitchMountColor)},
      {"RpcUsedItem", Kind::ClientRpc, "Item", Describe(Player::rpcUsedItem)},
      {"RpcSetLookDirection", Kind::ClientRpc, "2D vector", Describe(Player::rpcSetLookDirection)},
      {"RpcUseEmojie", Kind::ClientRpc, "ushort", Describe(Player::rpcUseEmojie)},
      {"TargetCraftingSuccess", Kind::TargetRpc, "", Describe(Player::targetCraftingSuccess)},
      {"TargetCraftingFailed", Kind::TargetRpc, "", Describe(Player::targetCraftingFailed)},
      {"TargetSoftPopup", Kind::TargetRpc, "byte, byte, byte, string", Describe(Player::targetSoftPopup)},
      {"TargetTerritoryPopup", Kind::TargetRpc, "byte, byte, byte, string", Describe(Player::targetTerritoryPopup)},
      {"TargetSoftPopupWithTrumpet", Kind::TargetRpc, "byte, byte, byte, string",
       Describe(Player::targetSoftPopupWithTrumpet)},
      {"TargetLootSound", Kind::TargetRpc, "", Describe(Player::targetLootSound)},
      {"TargethohohoSound", Kind::TargetRpc, "", Describe(Player::targethohohoSound)},
      {"TargetCoinsSound", Kind::TargetRpc, "", Describe(Player::targetCoinsSound)},
      {"TargetAddGlobalMessage", Kind::TargetRpc, "string, string, bool, int, byte",
       Describe(Player::targetAddGlobalMessage)},
      {"TargetAddGlobalMessageInfo", Kind::TargetRpc, "string, string", Describe(Player::targetAddGlobalMessageInfo)},
      {"TargetTriggerRatePopup", Kind::TargetRpc, "", Describe(Player::targetTriggerRatePopup)},
      {"TargetLootBoxOpen", Kind::TargetRpc, "Item, Item, int", Describe(Player::targetLootBoxOpen)},
      {"TargetUpdateLeaderBoard", Kind::TargetRpc, "ScoreLeaderBoard[], bool, bool",
       Describe(Player::targetUpdateLeaderBoard)},
      {"TargetSetNightMode", Kind::TargetRpc, "bool, double, double", Describe(Player::targetSetNightMode)},
      {"TargetSetPurchase", Kind::TargetRpc, "ShopAttribute[], byte", Describe(Player::targetSetPurchase)},
      {"TargetSetShopComponents", Kind::TargetRpc, "ShopComponents[], double", Describe(Player::targetSetShopComponents)},
      {"TargetSetAmbiantLight", Kind::TargetRpc, "byte, bool", Describe(Player::targetSetAmbiantLight)},
      {"TargetDailyRewardLoot", Kind::TargetRpc, "string, int", Describe(Player::targetDailyRewardLoot)},
      {"TargetShowWindowSellToAuctionHouse", Kind::TargetRpc, "int, uint, uint",
       Describe(Player::targetShowWindowSellToAuctionHouse)},
      {"TargetAddAuctionHouseItems", Kind::TargetRpc, "ItemAuctionHouse[]", Describe(Player::targetAddAuctionHouseItems)},
      {"TargetCleanAuctionHouseItems", Kind::TargetRpc, "", Describe(Player::targetCleanAuctionHouseItems)},
      {"TargetWelcomeBack", Kind::TargetRpc, "", Describe(Player::targetWelcomeBack)},
  };
  // Stops the test on a row lost or added by accident, before the totals further down are
  // compared.
  ASSERT_EQ(table.size(), 141u);
  // A set drops duplicates, so its final size shows whether two calls share a hash.
  std::set<std::int32_t> hashes;
  int commands = 0;
  int observerCalls = 0;
  // The checks in the loop do not stop at a failure, so one run reports each row that differs.
  for (const Row& row : table) {
    // Adds the row's name to failure messages, which would otherwise show the same source line for
    // all rows.
    SCOPED_TRACE(std::string(row.name));
    const engine::RemoteCall& call = *row.actual.call;
    // The class name goes into the hash together with the method name, so a different one would
    // change the hash as well.
    EXPECT_EQ(call.className, "Player");
    EXPECT_EQ(call.methodName, row.name);
    EXPECT_EQ(call.kind, row.kind);
    EXPECT_EQ(row.actual.arguments, row.arguments);
    // Shows that the stored hash belongs to this name. Both sides use the same hash function, so
    // this would still hold if the function itself changed; the next test pins its values.
    EXPECT_EQ(call.hash, engine::RemoteCallHash("Player", row.name));
    // Compares addresses, not contents: looking up the hash must lead to this very object. If
    // another call were registered under the same hash, at least one of the two rows would fail
    // here.
    EXPECT_EQ(engine::RemoteCalls::Find(call.hash), &call);
    // Expected of all rows, the RPCs included, although only commands travel from a client to the
    // server.
    EXPECT_EQ(call.source, engine::CommandSource::Owner);
    hashes.insert(call.hash);
    // The comparison counts as 1 or 0, so this adds one for each command.
    commands += row.kind == Kind::Command;
    observerCalls += row.kind == Kind::ClientRpc;
  }
  // As many distinct hashes as rows, so no two calls collide.
  EXPECT_EQ(hashes.size(), 141u);
  // With 116 commands and 3 observer calls out of 141, the remaining 22 are calls to a single
  // client.
  EXPECT_EQ(commands, 116);
  EXPECT_EQ(observerCalls, 3);
}

// Compares with fixed numbers instead of a second computation, so a change to the hash function is
// noticed even when both the registry and RemoteCallHash follow it.
TEST(PlayerCallsTest, HashesAreThoseOfTheWorkedExamples) {
  // Together the two examples cover both signs: the hash is a signed 32-bit number, and reading it
  // as unsigned would turn the negative one into a large positive value.
  EXPECT_EQ(Player::cmdUseSkill.call().hash, 1692993333);
  EXPECT_EQ(Player::cmdPlayerInit.call().hash, -155972356);
}

// A world that runs neither a server nor a client: every call arrives on the wrong side.
TEST(PlayerCallsTest, ACallOnTheWrongSideIsLoggedAndDropped) {
  RegisterGameTypes();
  engine::ManualClock clock;
  engine::World world("nowhere", clock);
  // Makes this world the current one for the object, the components and the calls that follow.
  engine::World::Scope scope(world);
  engine::SceneObject& object = world.CreateObject("Hero");
  object.AddComponent<engine::NetworkIdentity>();
  Player& player = object.AddComponent<Player>();
  // Holds a reference, not a copy, so Receive is given the registered call itself.
  struct Case {
    const engine::RemoteCall& call;
    std::string error;
  };
  // Two commands and one RPC of each kind. The messages name the side by elimination: a command
  // that finds no server is reported as "on client", and an RPC that finds no client as "on
  // server", although this world is neither.
  for (const Case& c : {Case{Player::cmdPlayerInit.call(), "Command CmdPlayerInit called on client."},
                        Case{Player::cmdRespawn.call(), "Command CmdRespawn called on client."},
                        Case{Player::rpcSetLookDirection.call(), "RPC RpcSetLookDirection called on server."},
                        Case{Player::targetSoftPopup.call(), "TargetRPC TargetSoftPopup called on server."}}) {
    // A new capture for each case, so a message from an earlier round cannot satisfy the check of
    // a later one.
    engine::LogCapture log;
    // An empty message. RpcSetLookDirection and TargetSoftPopup do take arguments, so the side has
    // to be checked before anything is read from it.
    engine::NetworkReader nothing({});
    // Hands the call straight to the receiving end, with no connection or hash lookup in between,
    // so the check of the side is what is being tested.
    engine::RemoteCalls::Receive(c.call, player, nothing);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error)) << c.error;
  }
  // The log shows that the calls were reported; this shows that neither command left an event
  // behind on the player.
  EXPECT_TRUE(player.cmdEvents.empty());
}

}  // namespace
}  // namespace kv
