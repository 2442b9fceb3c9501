#pragma once

#include <cstdint>
#include <string>

#include "net/SyncDictionary.h"
#include "net/SyncList.h"

namespace kv {

// The synchronised collections of plain numbers and texts: each fixes only its
// element type. The owning component creates them with itself as owner, in the
// order its state writes them. The lists of the game's value records are declared
// beside their element types (SyncListSkill beside Skill, ...).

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

}  // namespace kv
