#include <string>
#include <vector>

#include "economy/ItemAuctionHouse.h"
#include "economy/ShopAttribute.h"
#include "economy/ShopComponents.h"
#include "player/Player.h"
#include "social/ScoreLeaderBoard.h"

namespace kv {

// The bodies still to come: each does nothing until the rules it waits for are
// written, and their readers already check the arguments. A body leaves this
// file for its own when its rules come.

// Waits for dropping items on the ground.
void Player::CmdDropItemFromInventory(std::int32_t) {}
// Waits for dropping items on the ground.
void Player::CmdDropItemFromEquipment(std::int32_t) {}
// Waits for picking items up (the game server decides).
void Player::CmdItemPickup(engine::SceneObject*) {}
// Waits for dropping items on the ground.
void Player::CmdMsgDeleteItems() {}
// Waits for corpse loot.
void Player::CmdTakeLootGold() {}
// Waits for corpse loot.
void Player::CmdTakeLootItem(std::int32_t) {}
// Waits for the inventory operations.
void Player::CmdSwapInventoryTrash(std::int32_t) {}
// Waits for the inventory operations.
void Player::CmdSwapTrashInventory(std::int32_t) {}
// Waits for the inventory operations.
void Player::CmdSwapInventoryInventory(std::int32_t, std::int32_t) {}
// Waits for the inventory operations.
void Player::CmdInventorySplit(std::int32_t, std::int32_t, std::int32_t) {}
// Waits for the inventory operations.
void Player::CmdInventoryMerge(std::int32_t, std::int32_t) {}
// Waits for the equipment operations.
void Player::CmdUnequip(std::int32_t) {}
// Waits for item use.
void Player::CmdUseInventoryItem(std::int32_t) {}
// Waits for the pet bag.
void Player::CmdRemoveFromInventoryPet(std::int32_t) {}
// Waits for the pet bag.
void Player::CmdUseInventoryPetItem(std::int32_t) {}
// Waits for rune enchanting.
void Player::CmdEquipmentEnchant(std::int32_t, std::int32_t) {}
// Waits for the equipment operations.
void Player::CmdSwapInventoryEquip(std::int32_t, std::int32_t) {}
// Waits for the equipment operations.
void Player::CmdMergeInventoryEquip(std::int32_t, std::int32_t) {}
// Waits for the equipment operations.
void Player::CmdMergeEquipInventory(std::int32_t, std::int32_t) {}
// Waits for quests.
void Player::CmdAbandonQuest(std::int32_t) {}
// Waits for quests (the game server decides).
void Player::CmdAcceptQuest(std::int32_t) {}
// Waits for quests.
void Player::CmdCompleteQuest(std::int32_t) {}
// Waits for the non-player shop.
void Player::CmdNpcBuyItem(std::int32_t, std::int32_t) {}
// Waits for the non-player shop.
void Player::CmdNpcSellItem(std::int32_t, std::int32_t) {}
// Waits for the non-player services.
void Player::CmdNpcTeleport() {}
// Waits for the game-mode entries (the game server decides).
void Player::CmdNpcTeleportDungeon() {}
// Waits for the game-mode entries (the game server decides).
void Player::CmdNpcTeleportArenaPet() {}
// Waits for the game-mode entries (the game server decides).
void Player::CmdNpcTeleportFootball() {}
// Waits for the game-mode entries (the game server decides).
void Player::CmdNpcTeleportCaptureTheFlag() {}
// Waits for player trade.
void Player::CmdTradeRequestSend(const std::string&) {}
// Waits for player trade.
void Player::CmdTradeRequestAccept() {}
// Waits for player trade.
void Player::CmdTradeRequestDecline() {}
// Waits for player trade.
void Player::CmdTradeCancel() {}
// Waits for player trade.
void Player::CmdTradeOfferLock() {}
// Waits for player trade.
void Player::CmdTradeOfferGold(std::int64_t) {}
// Waits for player trade.
void Player::CmdTradeOfferItem(std::int32_t, std::int32_t) {}
// Waits for player trade.
void Player::CmdUntradeItem(std::int32_t) {}
// Waits for player trade.
void Player::CmdTradeOfferItemInvenotry(std::int32_t) {}
// Waits for player trade.
void Player::CmdTradeOfferItemClear(std::int32_t) {}
// Waits for player trade.
void Player::CmdTradeOfferAccept() {}
// Waits for crafting.
void Player::CmdInventorySlotToCraftingIngredientSlot(std::int32_t) {}
// Waits for crafting.
void Player::CmdClearCraftingIngredientSlot(std::int32_t) {}
// Waits for crafting.
void Player::CmdCraft(const std::string&, const std::vector<std::int32_t>&) {}
// Waits for crafting.
void Player::CmdDestroyItem(const std::vector<std::int32_t>&) {}
// Waits for crafting.
void Player::CmdEquipmentUpgrade(const std::vector<std::int32_t>&) {}
// Waits for coupons.
void Player::CmdEnterCoupon(const std::string&) {}
// Waits for the item mall.
void Player::CmdUnlockItem(std::int32_t, std::int32_t) {}
// Waits for guilds.
void Player::CmdGuildInvite(const std::string&) {}
// Waits for guilds.
void Player::CmdGuildInviteAccept() {}
// Waits for guilds.
void Player::CmdGuildInviteDecline() {}
// Waits for guilds (the game server decides).
void Player::CmdGuildKick(const std::string&) {}
// Waits for guilds.
void Player::CmdGuildPromote(const std::string&) {}
// Waits for guilds.
void Player::CmdGuildDemote(const std::string&) {}
// Waits for guilds (the game server decides).
void Player::CmdSetGuildNotice(const std::string&) {}
// Waits for guilds (the game server decides).
void Player::CmdTerminateGuild() {}
// Waits for guilds (the game server decides).
void Player::CmdCreateGuild(const std::string&) {}
// Waits for guilds (the game server decides).
void Player::CmdLeaveGuild() {}
// Waits for parties.
void Player::CmdPartyInvite(const std::string&) {}
// Waits for parties.
void Player::CmdPartyInviteAccept() {}
// Waits for parties.
void Player::CmdPartyInviteDecline() {}
// Waits for parties.
void Player::CmdPartyKick(const std::string&) {}
// Waits for parties.
void Player::CmdPartyLeave() {}
// Waits for parties.
void Player::CmdPartySureLeave() {}
// Waits for parties.
void Player::CmdPartyDismiss() {}
// Waits for parties.
void Player::CmdPartySetExperienceShare(bool) {}
// Waits for parties.
void Player::CmdPartySetGoldShare(bool) {}
// Waits for the pets.
void Player::CmdPetUnsummon() {}
// Waits for companion revival.
void Player::CmdNpcReviveSummonable(std::int32_t) {}
// Waits for chests.
void Player::CmdChestOpen(engine::NetworkIdentity*) {}
// Waits for interactable objects.
void Player::CmdInteractWithInteractable(engine::NetworkIdentity*) {}
// Waits for capture the flag (the game server decides).
void Player::CmdGetFlag(engine::NetworkIdentity*) {}
// Waits for chat.
void Player::CmdIsWriting() {}
// Waits for chat.
void Player::CmdEndWriting() {}
// Waits for the pet bag.
void Player::CmdSortInventoryPet() {}
// Waits for the inventory operations.
void Player::CmdSortInventory() {}
// Waits for the pet bag.
void Player::CmdRenamePet(std::int32_t, const std::string&) {}
// Waits for the bank.
void Player::CmdBankToInventory(std::int32_t) {}
// Waits for the delivery box.
void Player::CmdDeliveryToInventory(std::int32_t) {}
// Waits for the bank.
void Player::CmdInventoryToBank(std::int32_t) {}
// Waits for the bank (the game server decides).
void Player::CmdSortInventoryBank() {}
// Waits for store purchases (the game server decides).
void Player::CmdReceiptFromTransaction(const std::string&) {}
// Waits for the premium shop (the game server decides).
void Player::CmdPurchaseItem(const std::string&) {}
// Waits for the season pass (the game server decides).
void Player::CmdCollectSeasonLoot(std::int32_t, bool) {}
// Waits for leaderboards (the game server decides).
void Player::CmdUpdateLeaderBoard() {}
// Waits for leaderboards (the game server decides).
void Player::CmdUpdateLeaderBoardGuild() {}
// Waits for leaderboards (the game server decides).
void Player::CmdUpdateLeaderBoardLevel() {}
// Waits for the inventory operations.
void Player::CmdUnbindItem(std::int32_t) {}
// Waits for titles.
void Player::CmdSetTitle(const std::string&) {}
// Waits for the daily reward (the game server decides).
void Player::CmdDailyReward() {}
// Waits for the auction house (the game server decides).
void Player::CmdAddItemToAuctionHouse(std::int32_t, std::uint32_t) {}
// Waits for the auction house (the game server decides).
void Player::CmdCalculateTaxToSellToAuctionHouse(std::int32_t, std::uint32_t) {}
// Waits for the auction house (the game server decides).
void Player::CmdAuctionHouseItems() {}
// Waits for the auction house (the game server decides).
void Player::CmdBuyItemAuctionHouse(std::uint32_t) {}
// Waits for friends (the game server decides).
void Player::CmdAddFriend(const std::string&) {}
// Waits for friends (the game server decides).
void Player::CmdAddIgnore(const std::string&) {}
// Waits for friends (the game server decides).
void Player::CmdRemoveFriend(const std::string&) {}
// Waits for emojis (the game server decides).
void Player::CmdLaunchEmojie(std::uint16_t) {}
// Waits for the pet bag.
void Player::CmdSwitchPetColor(std::int32_t) {}
// Waits for the mounts.
void Player::CmdSwitchMountColor(std::int32_t) {}
// Waits for item use.
void Player::RpcUsedItem(const Item&) {}
// Waits for emojis.
void Player::RpcUseEmojie(std::uint16_t) {}
// Waits for the crafting window.
void Player::TargetCraftingSuccess() {}
// Waits for the crafting window.
void Player::TargetCraftingFailed() {}
// Waits for the chat window.
void Player::TargetAddGlobalMessage(const std::string&, const std::string&, bool, std::int32_t, std::uint8_t) {}
// Waits for the chat window.
void Player::TargetAddGlobalMessageInfo(const std::string&, const std::string&) {}
// Waits for loot boxes.
void Player::TargetLootBoxOpen(const Item&, const Item&, std::int32_t) {}
// Waits for the leaderboard window.
void Player::TargetUpdateLeaderBoard(const std::vector<ScoreLeaderBoard>&, bool, bool) {}
// Waits for the premium shop.
void Player::TargetSetPurchase(const std::vector<ShopAttribute>&, std::uint8_t) {}
// Waits for the premium shop.
void Player::TargetSetShopComponents(const std::vector<ShopComponents>&, double) {}
// Waits for the daily reward window.
void Player::TargetDailyRewardLoot(const std::string&, std::int32_t) {}
// Waits for the auction house windows.
void Player::TargetShowWindowSellToAuctionHouse(std::int32_t, std::uint32_t, std::uint32_t) {}
// Waits for the auction house windows.
void Player::TargetAddAuctionHouseItems(const std::vector<ItemAuctionHouse>&) {}
// Waits for the auction house windows.
void Player::TargetCleanAuctionHouseItems() {}
// Waits for the welcome-back panel.
void Player::TargetWelcomeBack() {}

}  // namespace kv
