/*
 * Copies a live player into a record that can be stored, and a record back into a player built
 * from its template. Plain numbers are copied field by field, while lists travel as bytes under a
 * name through Encode and Decode. Capture turns end times into the time that remains and Restore
 * adds the current clock to them, so the two must treat the same fields as times. Restore decodes
 * first, then sets the numbers and lists, and leaves health and mana to the end.
 */
#include "server/lobby/CharacterSnapshot.h"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <span>

#include "engine/scene/Transform.h"
#include "net/NetworkReader.h"
#include "net/NetworkWriter.h"
#include "player/ExperienceType.h"
#include "player/Player.h"
#include "server/StandInBank.h"

namespace kv {
namespace {

// The lists by the name they are kept under.
constexpr const char* kSkills = "skills";
// These strings are the keys of records already stored. If one changes, Decode no longer finds the
// old list and returns an empty one without an error.
constexpr const char* kBuffs = "buffs";
constexpr const char* kInventory = "inventory";
constexpr const char* kEquipment = "equipment";
constexpr const char* kBank = "bank";
constexpr const char* kPetBag = "petBag";
constexpr const char* kTraining = "training";
constexpr const char* kSkillExperiences = "skillExperiences";
constexpr const char* kSkillLevels = "skillLevels";

template <class T, class Adjust>
std::vector<std::uint8_t> Encode(const std::vector<T>& items, Adjust adjust) {
  // The adjustments are made on a copy, so capturing a player who is still in the world does not
  // alter its running cooldowns or items.
  std::vector<T> kept = items;
  for (T& item : kept) adjust(item);
  engine::NetworkWriter writer;
  writer.Write(kept);
  return {writer.bytes().begin(), writer.bytes().end()};
}

template <class T>
std::vector<T> Decode(const CharacterRecord& record, const char* name) {
  auto found = record.lists.find(name);
  // A missing list reads as empty, which lets a record stored without it still load.
  if (found == record.lists.end()) return {};
  engine::NetworkReader reader(std::span<const std::uint8_t>(found->second));
  auto items = reader.Read<std::vector<T>>();
  // Leftover bytes mean the data was not written as a list of this type, so it is rejected even
  // though the read itself succeeded.
  if (reader.remaining() != 0)
    throw engine::EndOfDataError("the list " + std::string(name) + " of " + record.name + " has bytes after its end");
  return items;
}

template <class T, class SameKind, class Adjust>
void Fill(engine::SyncList<T, SameKind>& list, std::vector<T> items, Adjust adjust) {
  // Whatever the template put in the list is dropped. Each item is adjusted before it is added, so
  // the synchronised list never holds a stored, unadjusted time.
  list.Clear();
  for (T& item : items) {
    adjust(item);
    list.Add(item);
  }
}

// With the clock at 100, an end of 130 leaves 30, and an end of 90, already past, leaves 0.
double Remaining(double end, double now) { return std::max(0.0, end - now); }

void ForgetWorld(ItemSlot& slot) { slot.item.summoned = {}; }
constexpr auto kAsTheyAre = [](auto&) {};

// The trained skill, or -1 for none (a record from before training was kept, too).
std::int8_t TrainingIndex(const std::vector<std::int32_t>& training) {
  // The range is checked before the value is narrowed to 8 bits, where 256 would become 0 and pass
  // for a real skill. MAX itself is not a valid index.
  if (training.empty() || training[0] < -1 || training[0] >= static_cast<std::int32_t>(ExperienceType::MAX)) return -1;
  return static_cast<std::int8_t>(training[0]);
}

// The player's numbers and the record's fields they are kept in, paired once for
// both directions (health and mana apart: they come back after the equipment).
template <class P, class R, class Visit>
void Numbers(P& player, R& record, Visit visit) {
  // The player is const when capturing and the record is const when restoring, so the visitor
  // alone decides the direction. A pair added here is copied both ways.
  visit(player.level, record.level);
  visit(player._experience, record.experience);
  visit(player._gold, record.gold);
  visit(player.coins, record.coins);
  visit(player.strengthBase, record.strength);
  visit(player.intelligenceBase, record.intelligence);
  visit(player.defenseBase, record.defense);
  visit(player.agilityBase, record.agility);
  visit(player.staminaBase, record.stamina);
  visit(player.honor, record.honor);
}

}  // namespace

CharacterRecord CharacterSnapshot::Capture(const Player& player, std::int64_t id, double now) {
  CharacterRecord record;
  record.id = id;
  record.account = player.account;
  record.name = player.sceneObject().name();
  record.className = player.className.get().value_or("");
  Numbers(player, record, [](const auto& variable, auto& field) { field = variable.get(); });
  record.health = player._health;
  record.mana = player._mana;
  const engine::Vector3 position = player.transform().position();
  record.x = position.x;
  record.y = position.y;
  record.lists[kSkills] = Encode(player.skills.items(), [now](Skill& skill) {
    skill.castTimeEnd = 0;
    skill.cooldownEnd = Remaining(skill.cooldownEnd, now);
  });
  record.lists[kBuffs] = Encode(player.buffs.items(), [now](Buff& buff) {
    // An end of -1 is a marker, not a time, and is kept as it is. Remaining would turn it into 0,
    // and the buff would then end at the moment of its restoring.
    if (buff.buffTimeEnd != -1) buff.buffTimeEnd = Remaining(buff.buffTimeEnd, now);
    buff.giverEntity = 0;
  });
  record.lists[kInventory] = Encode(player.inventory.items(), ForgetWorld);
  record.lists[kEquipment] = Encode(player.equipment.items(), ForgetWorld);
  record.lists[kBank] = Encode(player.inventoryBank().items(), ForgetWorld);
  record.lists[kPetBag] = Encode(player.inventoryPet().items(), ForgetWorld);
  // The owner-only training and talent points.
  const std::vector<std::int32_t> training{player.skillExperienceIndex(), player.talentPoint()};
  // Restore reads these two by position, the skill index at 0 and the talent points at 1, so a
  // further value belongs after them.
  record.lists[kTraining] = Encode(training, kAsTheyAre);
  record.lists[kSkillExperiences] = Encode(player.skillExperienceList().items(), kAsTheyAre);
  record.lists[kSkillLevels] = Encode(player.skillLevelList().items(), kAsTheyAre);
  return record;
}

void CharacterSnapshot::Restore(const CharacterRecord& record, Player& player, double now) {
  // Every list reads before anything changes.
  std::vector<Skill> skills = Decode<Skill>(record, kSkills);
  std::vector<Buff> buffs = Decode<Buff>(record, kBuffs);
  std::vector<ItemSlot> inventory = Decode<ItemSlot>(record, kInventory);
  std::vector<ItemSlot> equipment = Decode<ItemSlot>(record, kEquipment);
  std::vector<ItemSlot> bank = Decode<ItemSlot>(record, kBank);
  std::vector<ItemSlot> petBag = Decode<ItemSlot>(record, kPetBag);
  std::vector<std::int32_t> training = Decode<std::int32_t>(record, kTraining);
  std::vector<std::int64_t> skillExperiences = Decode<std::int64_t>(record, kSkillExperiences);
  std::vector<std::uint8_t> skillLevels = Decode<std::uint8_t>(record, kSkillLevels);
  player.sceneObject().name(record.name);
  player.account = record.account;
  player.className = record.className;
  Numbers(player, record, [](auto& variable, const auto& field) {
    using Value = std::remove_cvref_t<decltype(variable.get())>;
    // A stored number outside the range of the player's variable goes to the nearest limit instead
    // of wrapping in the cast: in an unsigned 8-bit variable, 300 would become 255 and not 44. The
    // comparison is made in the field's own promoted type, before narrowing.
    variable = static_cast<Value>(std::clamp<decltype(field + 0)>(field, std::numeric_limits<Value>::min(),
                                                                  std::numeric_limits<Value>::max()));
  });
  Fill(player.skills, std::move(skills), [now](Skill& skill) {
    skill.castTimeEnd = now;
    // A cooldown captured at 1000 with its end at 1030 was kept as 30; restored when the clock
    // shows 5, it ends at 35.
    skill.cooldownEnd = now + skill.cooldownEnd;
  });
  Fill(player.buffs, std::move(buffs), [now](Buff& buff) {
    if (buff.buffTimeEnd != -1) buff.buffTimeEnd = now + buff.buffTimeEnd;
  });
  Fill(player.inventory, std::move(inventory), kAsTheyAre);
  Fill(player.equipment, std::move(equipment), kAsTheyAre);
  Fill(player.inventoryBank(), std::move(bank), kAsTheyAre);
  Fill(player.inventoryPet(), std::move(petBag), kAsTheyAre);
  // Called after both lists are filled, because Fill clears a list first and would discard what an
  // earlier call had put there.
  StandInBank::Size(player);
  Fill(player.skillExperienceList(), std::move(skillExperiences), kAsTheyAre);
  Fill(player.skillLevelList(), std::move(skillLevels), kAsTheyAre);
  player.skillExperienceIndex(TrainingIndex(training));
  // A record without this second value leaves the talent points as the template set them.
  if (training.size() > 1) player.talentPoint(training[1]);
  // After the equipment, which may raise the maxima.
  player.health(record.health);
  player.mana(record.mana);
}

std::vector<ItemSlot> CharacterSnapshot::Equipment(const CharacterRecord& record) {
  return Decode<ItemSlot>(record, kEquipment);
}

}  // namespace kv
