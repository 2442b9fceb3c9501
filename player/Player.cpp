#include "player/Player.h"

#include "core/skills/BuffSkill.h"
#include "engine/assets/Fields.h"
#include "world/Mount.h"
#include "world/Pet.h"

namespace kv {

Player::Player() {
  for (const char* category : {"Weapon", "Head", "Chest", "Legs", "Shield", "Hands", "Feet", "Body"})
    equipmentInfo.push_back({category, {}, {}});
}

Pet* Player::activePet() const { return _activePet.get().Get<Pet>(world()); }

Mount* Player::activeMount() const { return _activeMount.get().Get<Mount>(world()); }

bool Player::IsMounted() const {
  const Mount* mount = activeMount();
  return mount && mount->health() > 0;
}

bool Player::InGuild() const { return guild.get().HasName(); }

bool Player::HasActiveBuffOf(const BuffSkill* definition) const {
  return definition && GetBuffIndexByName(definition->name()) != -1;
}

bool Player::IsPeaceDefense() const {
  return peaceTonic && peaceTonicSuper && peaceRespawn &&
         (HasActiveBuffOf(peaceTonic) || HasActiveBuffOf(peaceTonicSuper) || HasActiveBuffOf(peaceRespawn));
}

bool Player::IsPeaceAttack() const {
  return peaceTonic && peaceTonicSuper && (HasActiveBuffOf(peaceTonic) || HasActiveBuffOf(peaceTonicSuper));
}

void Player::AddCancelAction() { cmdEvents.insert("CancelAction"); }

std::string Player::UpdateServer() { return "IDLE"; }

void Player::UpdateClient() {}

void Player::Fields(engine::FieldVisitor& visitor) {
  Entity::Fields(visitor);
  visitor.Field("levelUpAnim", levelUpAnim);
  visitor.Field("levelUpSound", levelUpSound);
  visitor.Field("equipmentInfo", equipmentInfo);
  visitor.Field("inventorySize", inventorySize);
  visitor.Field("inventoryPetSize", inventoryPetSize);
  visitor.Field("defaultItems", defaultItems);
  visitor.Field("peaceTonic", peaceTonic);
  visitor.Field("peaceTonicSuper", peaceTonicSuper);
  visitor.Field("peaceRespawn", peaceRespawn);
  visitor.Field("interactionRange", interactionRange);
}

}  // namespace kv
