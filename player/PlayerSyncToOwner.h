#pragma once

#include <cstdint>
#include <memory>

#include "core/network/NetworkBehaviourNonAlloc.h"
#include "core/items/SyncListItemSlot.h"
#include "core/network/SyncLists.h"
#include "engine/scene/Object.h"
#include "net/NullableString.h"
#include "net/SyncVar.h"

namespace kv {

class Player;
class SyncListFriends;
class SyncListItemDelivery;
class SyncListItemSeasonSlot;
class SyncListQuest;

// The player's state that only its own client receives: the bank, the pet bag,
// the delivery box, friends, quests, titles and emojis, the season pass, the
// training data and the talent points. It is owner-only by construction: the
// constructor fixes the mode and no template field can change it.
class PlayerSyncToOwner : public NetworkBehaviourNonAlloc {
  engine::SyncVarLevel<PlayerSyncToOwner, NetworkBehaviourNonAlloc> syncVarLevel{this};

 public:
  PlayerSyncToOwner();
  ~PlayerSyncToOwner() override;

  // The player on the same object; read by nothing.
  engine::Ref<Player> m_Player;

  // --- Synchronised state, dirty bits 0 to 9 in this order ---
  engine::SyncVar<std::int32_t> inventoryBankSize{this, 10};
  // Network time in whole seconds from which each daily entry is free again.
  engine::SyncVar<std::uint32_t> nextTimeDailyPetArena{this, 0};
  engine::SyncVar<std::uint32_t> nextTimeDailyFootball{this, 0};
  engine::SyncVar<std::uint32_t> nextTimeDailyCTF{this, 0};
  engine::SyncVar<std::uint32_t> nextTimeDailyReward{this, 0};
  engine::SyncVar<std::int32_t> experienceSeason{this, 0};
  engine::SyncVar<bool> preniumSeason{this, false};
  // The ExperienceType being trained; negative for none (-1 travels as 255).
  engine::SyncVar<std::int8_t> experienceIndex{this, 0};
  // The guild owning the territory the player stands in; none outside.
  engine::SyncVar<engine::NullableString> inGuildTerritory{this};
  engine::SyncVar<std::int32_t> talentPoint{this, 0};

  // Synchronised lists, created in this order. The records of later folders'
  // lists are held through pointers, made in the same order by the constructor.
  SyncListTitle inventoryTitle{this};
  SyncListEmojie inventoryEmojie{this};
  SyncListItemSlot inventoryPet{this};
  SyncListItemSlot inventoryBank{this};
  const std::unique_ptr<SyncListItemSeasonSlot> seasonLoots;
  const std::unique_ptr<SyncListQuest> quests;
  // One entry per ExperienceType.
  SyncListSkillExperiences experienceSkillList{this};
  SyncListSkillLevel levelSkillList{this};
  const std::unique_ptr<SyncListItemDelivery> itemDelivery;
  const std::unique_ptr<SyncListFriends> friendList;

  void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace kv
