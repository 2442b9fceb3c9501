/*
 * Fills a temporary resource folder with JSON buffs, skills, an item and templates, then hands
 * tests those definitions by name. WritePlayerData must run before a lookup, since BuffNamed and
 * SkillNamed hash the bare name and ask ScriptableSkill for the loaded definition. GiveRules
 * builds on both lookups to set up a Player.
 */
#include "tests/player/PlayerData.h"

#include <string>

#include "core/support/Extensions.h"

namespace kv::test {

void WritePlayerData(const TempResources& files) {
  for (const char* status : {"Murderer", "Offender", "PvpMode", "PeaceTonic", "PeaceTonicSuper", "PeaceRespawn", "XPBonus"})
    files.Write(std::string("Buffs/") + status, R"({"type": "TestBuffSkill", "buffTime": {"baseValue": 60}})");
  files.Write("Buffs/Wisdom", R"({"type": "TestBuffSkill", "buffTime": {"baseValue": 60}, "bonusXP": 0.3,
      "bonusPetXP": 0.5})");
  files.Write("Buffs/Fury", R"({"type": "TestBuffSkill", "buffTime": {"baseValue": 60},
      "attackPctBonus": {"baseValue": 50}, "defensePctBonus": {"baseValue": 50}})");
  files.Write("Skills/Cleave", R"({"type": "TestSkill", "maxLevel": 5})");
  files.Write("Skills/Ambush", R"({"type": "TestSkill", "maxLevel": 5, "requiredLevel": {"baseValue": 5}})");
  files.Write("Skills/Jump", R"({"type": "TestSkill", "maxLevel": 5})");
  files.Write("Items/Helm", R"({"type": "EquipmentItem", "category": "Head", "maxStack": 1, "healthBonus": 20,
      "manaBonus": 10, "damageBonus": 3, "strenghtBonus": 4, "defenseBonus": 2, "agilityBonus": 1,
      "staminaBonus": 1, "blockChanceBonus": 0.25, "criticalChanceBonus": 0.125})");
  files.Write("Templates/Corpse", R"({"type": "Template", "components": [
      {"type": "NetworkIdentity", "assetId": "0b6c2f2e-5d41-4b1a-9c3e-7a1f00e1a0c0"}]})");
  std::string shortTable;
  // Joins thirty entries, indices 0 to 29, with a comma before each but the first, because JSON
  // allows no trailing comma.
  for (int i = 0; i < 30; ++i) shortTable += (i ? ", " : "") + std::string("1000");
  files.Write("Templates/ShortTraining", R"({"type": "Template", "components": [
      {"type": "NetworkIdentity", "assetId": "0b6c2f2e-5d41-4b1a-9c3e-7a1f00e1a0c1"},
      {"type": "Player", "experiencesMax": [)" + shortTable + R"(]}, {"type": "PlayerSyncToOwner"}]})");
}

const BuffSkill& BuffNamed(const char* name) {
  // The cast is to a reference, so a name that belongs to a skill of another type throws
  // std::bad_cast instead of yielding null.
  return dynamic_cast<const BuffSkill&>(ScriptableSkill::Get(Extensions::GetStableHashCode(name)));
}

const ScriptableSkill& SkillNamed(const char* name) {
  return ScriptableSkill::Get(Extensions::GetStableHashCode(name));
}

// The player keeps plain pointers to the shared definitions, so these must outlive it. maxLevel is
// overwritten too, so a test that wants another limit sets it after this call.
void GiveRules(Player& player) {
  player.murdererBuff = &BuffNamed("Murderer");
  player.offenderBuff = &BuffNamed("Offender");
  player.pvpBuff = &BuffNamed("PvpMode");
  player.peaceTonic = &BuffNamed("PeaceTonic");
  player.peaceTonicSuper = &BuffNamed("PeaceTonicSuper");
  player.peaceRespawn = &BuffNamed("PeaceRespawn");
  player.skillTemplatesWarrior = {&SkillNamed("Cleave")};
  player.skillTemplatesRogue = {&SkillNamed("Ambush")};
  player.maxLevel = 60;
}

}  // namespace kv::test
