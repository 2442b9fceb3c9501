/*
 * Builds the starting skill bar and hands a slot's name and key to a field visitor.
 */
#include "player/hotbars/SkillbarEntry.h"

#include "engine/assets/Fields.h"

namespace kv {

std::vector<SkillbarEntry> SkillbarEntry::Defaults() {
  using engine::KeyCode;
  std::vector<SkillbarEntry> slots;
  // This order is the slot order: slot 0 gets key 1 and slot 9 gets key 0.
  for (KeyCode key : {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4, KeyCode::Alpha5,
                      KeyCode::Alpha6, KeyCode::Alpha7, KeyCode::Alpha8, KeyCode::Alpha9, KeyCode::Alpha0})
    slots.push_back({{}, key});
  return slots;
}

void SkillbarEntry::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("reference", reference);
  visitor.Field("hotKey", hotKey);
}

}  // namespace kv
