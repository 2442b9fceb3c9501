#pragma once

#include "core/skills/BuffSkill.h"
#include "core/skills/ScriptableSkill.h"
#include "player/Player.h"
#include "tests/core/definitions/DefinitionFixture.h"

namespace kv::test {

// The player rules' data, beside the entity tests' own (EntityData):
//  - statuses "Murderer", "Offender", "PvpMode", "PeaceTonic", "PeaceTonicSuper",
//    "PeaceRespawn" (60 s each), "XPBonus" (doubles the kill experience by its
//    name), "Wisdom" (experience +30 %, pet experience +50 %), "Fury" (attack and
//    defence +50 %);
//  - skills "Cleave" (a warrior's), "Ambush" (a rogue's, from level 5) and "Jump"
//    (in no class list), each up to level 5;
//  - "Helm", a head piece with every bonus;
//  - templates "Templates/Corpse" and "Templates/ShortTraining" (a player whose
//    training table stops at entry 29).
void WritePlayerData(const TempResources& files);

const BuffSkill& BuffNamed(const char* name);
const ScriptableSkill& SkillNamed(const char* name);
// Gives a player the statuses and class lists above, and maxLevel 60.
void GiveRules(Player& player);

}  // namespace kv::test
