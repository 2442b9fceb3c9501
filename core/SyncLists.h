#pragma once

#include <cstdint>
#include <string>

#include "platform/net/SyncDictionary.h"
#include "platform/net/SyncList.h"

namespace kv {

// The synchronised collections of the game: each fixes only its element type and
// travels in that type's wire layout. The owning component creates them with
// itself as owner, in the order its state writes them.

class SyncListEmojie : public engine::SyncList<std::uint16_t> {
 public:
  using SyncList::SyncList;
};

class SyncListSkillExperiences : public engine::SyncList<std::int64_t> {
 public:
  using SyncList::SyncList;
};

class SyncListSkillLevel : public engine::SyncList<std::uint8_t> {
 public:
  using SyncList::SyncList;
};

class SyncListTitle : public engine::SyncList<std::string> {
 public:
  using SyncList::SyncList;
};

// Network ids of players (team lists of the game modes).
class SyncListUInt32 : public engine::SyncList<std::uint32_t> {
 public:
  using SyncList::SyncList;
};

// Cooldown end (network time) by cooldown category.
class SyncDictionaryIntDouble : public engine::SyncDictionary<std::int32_t, double> {
 public:
  using SyncDictionary::SyncDictionary;
};

// Lists of the game's value records join here, the same way, once their element
// types have their wire encodings: SyncListSkill (Skill), SyncListBuff (Buff),
// SyncListItemSlot (ItemSlot), SyncListQuest (Quest), SyncListFriends (Friend),
// SyncListItemDelivery (ItemDelivery), SyncListItemSeasonSlot (ItemSeasonSlot).

}  // namespace kv
