// The skill bar and the item bar kept in the stored preferences, per character.
#include <string>

#include "core/support/SideCheck.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Preferences.h"
#include "engine/scene/World.h"
#include "player/Player.h"

namespace kv {
namespace {

// Both texts are part of the stored keys: after a change here, bars saved before would no longer
// be found.
constexpr const char* kSkillbarKey = "_skillbar2_";
constexpr const char* kItembarKey = "_itembar_";

// Gives keys such as "Hero_skillbar2_3" for slot 3, so characters sharing the same preferences
// keep separate bars.
std::string SlotKey(const std::string& name, const char* bar, std::size_t slot) {
  return name + bar + std::to_string(slot);
}

// Hands each stored slot of the bar that `keep` accepts to `set`; the others keep their text.
template <class Keep, class Set>
void RestoreSlots(const engine::Preferences& stored, const std::string& name, const char* bar, std::size_t count,
                  Keep keep, Set set) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::string key = SlotKey(name, bar, i);
    // A slot that was never stored keeps its present content; one stored as empty still goes to
    // `keep`.
    if (!stored.HasKey(key)) continue;
    const std::string text = stored.GetString(key);
    if (keep(text)) set(i, text);
  }
}

template <class Text>
void StoreSlots(engine::Preferences& stored, const std::string& name, const char* bar, std::size_t count, Text text) {
  // Empty slots are written too, otherwise a cleared slot would come back with its old name at the
  // next load.
  for (std::size_t i = 0; i < count; ++i) stored.SetString(SlotKey(name, bar, i), text(i));
  stored.Save();
}

}  // namespace

// Gives a pointer into the bar itself, so it must not be kept across a resize. Callers have to
// expect null for an index out of range. The sign is tested before the conversion to an unsigned
// type.
SkillbarEntry* Player::SkillbarSlot(int index) {
  if (index >= 0 && static_cast<std::size_t>(index) < skillbar.size()) return &skillbar[static_cast<std::size_t>(index)];
  engine::Log::Warning("{}: no skill bar slot {} of {}", name(), index, skillbar.size());
  return nullptr;
}

// A name comes back only if HasLearnedSkillWithLevel accepts it at level 1, so the learned skills
// must be known before this runs.
void Player::LoadSkillbar() {
  if (!ClientOnly<&Player::LoadSkillbar>(world())) return;
  engine::Log::Info("loading skillbar for {}", name());
  // Every slot comes back, the last two as well: they are saved like the rest.
  RestoreSlots(
      world().preferences(), name(), kSkillbarKey, skillbar.size(),
      [this](const std::string& text) { return HasLearnedSkillWithLevel(text, 1); },
      [this](std::size_t i, const std::string& text) { skillbar[i].reference = text; });
  // Comes after the restore, so that slot 0 holds this attack whatever was stored there.
  if (!skillbar.empty()) skillbar[0].reference = "Normal Attack (Warrior)";
}

// A name is restored only while the inventory has the item, so the inventory must be filled first.
void Player::LoadItembar() {
  if (!ClientOnly<&Player::LoadItembar>(world())) return;
  engine::Log::Info("loading itembar for {}", name());
  RestoreSlots(
      world().preferences(), name(), kItembarKey, itembar.size(),
      [this](const std::string& text) { return GetInventoryIndexByName(text) != -1; },
      [this](std::size_t i, const std::string& text) { itembar[i] = text; });
}

// Stores the names only; the slots' keys are not part of what is saved.
void Player::SaveSkillbar() {
  StoreSlots(world().preferences(), name(), kSkillbarKey, skillbar.size(),
             [this](std::size_t i) { return skillbar[i].reference; });
}

void Player::SaveItembar() {
  StoreSlots(world().preferences(), name(), kItembarKey, itembar.size(), [this](std::size_t i) { return itembar[i]; });
}

}  // namespace kv
