#pragma once

#include <cstdint>
#include <string>

#include "core/skills/Buff.h"
#include "core/items/ItemSlot.h"
#include "core/skills/Skill.h"
#include "economy/ItemDelivery.h"
#include "events/ItemSeasonSlot.h"
#include "events/Quest.h"
#include "net/SyncDictionary.h"
#include "net/SyncList.h"
#include "social/Friend.h"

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

// The lists of the game's value records; their elements' encodings are
// registered at start-up (InitReadWriters).

class SyncListSkill : public engine::SyncList<Skill> {
 public:
  using SyncList::SyncList;
};

class SyncListBuff : public engine::SyncList<Buff> {
 public:
  using SyncList::SyncList;
};

class SyncListItemSlot : public engine::SyncList<ItemSlot> {
 public:
  using SyncList::SyncList;
};

class SyncListQuest : public engine::SyncList<Quest> {
 public:
  using SyncList::SyncList;
};

class SyncListFriends : public engine::SyncList<Friend> {
 public:
  using SyncList::SyncList;
};

class SyncListItemDelivery : public engine::SyncList<ItemDelivery> {
 public:
  using SyncList::SyncList;
};

class SyncListItemSeasonSlot : public engine::SyncList<ItemSeasonSlot> {
 public:
  using SyncList::SyncList;
};

}  // namespace kv
