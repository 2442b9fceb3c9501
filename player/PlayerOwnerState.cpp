/*
 * Gives the player's owner-only data one access point, with the storage in PlayerSyncToOwner.
 * Lists are handed out by reference and changed in place, while single values have a getter and a
 * setter. Every accessor dereferences m_PlayerSyncToOwner without a check, so that component has
 * to be set before any of them is called.
 */
#include "player/Player.h"

namespace kv {

// The owner-only state, forwarded to PlayerSyncToOwner; setters go through its
// synchronised variables.

SyncListTitle& Player::inventoryTitle() const { return m_PlayerSyncToOwner->inventoryTitle; }
// Like the other list accessors, this is const yet returns a mutable reference, so a caller
// holding a const Player can still change the list.
SyncListEmojie& Player::emojieList() const { return m_PlayerSyncToOwner->inventoryEmojie; }
SyncListItemSlot& Player::inventoryPet() const { return m_PlayerSyncToOwner->inventoryPet; }
SyncListItemSlot& Player::inventoryBank() const { return m_PlayerSyncToOwner->inventoryBank; }
// Lists reached through a dereference are held by pointer in the component, so the pointer has to
// be set as well.
SyncListItemSeasonSlot& Player::seasonLoots() const { return *m_PlayerSyncToOwner->seasonLoots; }
SyncListQuest& Player::quests() const { return *m_PlayerSyncToOwner->quests; }
SyncListSkillExperiences& Player::skillExperienceList() const { return m_PlayerSyncToOwner->experienceSkillList; }
SyncListSkillLevel& Player::skillLevelList() const { return m_PlayerSyncToOwner->levelSkillList; }
SyncListItemDelivery& Player::itemDelivery() const { return *m_PlayerSyncToOwner->itemDelivery; }
SyncListFriends& Player::friendList() const { return *m_PlayerSyncToOwner->friendList; }

std::int32_t Player::inventoryBankSize() const { return m_PlayerSyncToOwner->inventoryBankSize; }
void Player::inventoryBankSize(std::int32_t value) { m_PlayerSyncToOwner->inventoryBankSize = value; }
// A running total, not the progress within a level: SeasonLevel and SeasonExperiencePercent divide
// it into steps of 200, so 450 means level 2 and 0.25 of the next.
std::int32_t Player::experienceSeason() const { return m_PlayerSyncToOwner->experienceSeason; }
void Player::experienceSeason(std::int32_t value) { m_PlayerSyncToOwner->experienceSeason = value; }
std::uint32_t Player::nextTimeDailyPetArena() const { return m_PlayerSyncToOwner->nextTimeDailyPetArena; }
void Player::nextTimeDailyPetArena(std::uint32_t value) { m_PlayerSyncToOwner->nextTimeDailyPetArena = value; }
std::uint32_t Player::nextTimeDailyFootball() const { return m_PlayerSyncToOwner->nextTimeDailyFootball; }
void Player::nextTimeDailyFootball(std::uint32_t value) { m_PlayerSyncToOwner->nextTimeDailyFootball = value; }
std::uint32_t Player::nextTimeDailyCTF() const { return m_PlayerSyncToOwner->nextTimeDailyCTF; }
void Player::nextTimeDailyCTF(std::uint32_t value) { m_PlayerSyncToOwner->nextTimeDailyCTF = value; }
std::uint32_t Player::nextTimeDailyReward() const { return m_PlayerSyncToOwner->nextTimeDailyReward; }
void Player::nextTimeDailyReward(std::uint32_t value) { m_PlayerSyncToOwner->nextTimeDailyReward = value; }
bool Player::preniumSeason() const { return m_PlayerSyncToOwner->preniumSeason; }
void Player::preniumSeason(bool value) { m_PlayerSyncToOwner->preniumSeason = value; }
std::int8_t Player::skillExperienceIndex() const { return m_PlayerSyncToOwner->experienceIndex; }
void Player::skillExperienceIndex(std::int8_t value) { m_PlayerSyncToOwner->experienceIndex = value; }
// Can be null as well as empty; isLegitPvp treats both as being in no guild's territory.
const engine::NullableString& Player::inGuildTerritory() const { return m_PlayerSyncToOwner->inGuildTerritory.get(); }
void Player::inGuildTerritory(const engine::NullableString& value) { m_PlayerSyncToOwner->inGuildTerritory = value; }
// Signed because it can fall below 0: SetExperience takes a point back for each lost level even
// when that point is already spent.
std::int32_t Player::talentPoint() const { return m_PlayerSyncToOwner->talentPoint; }
void Player::talentPoint(std::int32_t value) { m_PlayerSyncToOwner->talentPoint = value; }

}  // namespace kv
