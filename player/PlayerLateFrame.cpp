#include "core/skills/PassiveSkill.h"
#include "core/skills/ScriptableSkill.h"
#include "core/support/Utils.h"
#include "engine/presentation/Animator.h"
#include "engine/scene/Transform.h"
#include "player/Player.h"
#include "world/Mount.h"
#include "world/Pet.h"

namespace kv {
namespace {

bool IsCasting(EntityState state) { return state == EntityState::CASTING || state == EntityState::MOVING_AND_CASTING; }

// The animation a learned skill plays while it is cast; passive skills play none.
const std::string* CastAnimation(const Skill& skill) {
  if (skill.level <= 0) return nullptr;
  const ScriptableSkill* definition = ScriptableSkill::Find(skill.hash);
  if (!definition || definition->animName.empty() || dynamic_cast<const PassiveSkill*>(definition)) return nullptr;
  return &definition->animName;
}

// A lent slot names the lent skill, or nothing.
void Lend(SkillbarEntry& slot, const ScriptableSkill* skill) {
  if (!skill) {
    slot.reference.clear();
  } else if (slot.reference != skill->name()) {
    slot.reference = skill->name();
  }
}

}  // namespace

void Player::LateUpdate() {
  if (isClient()) LateUpdateClient();
  Utils::InvokeMany(this, "LateUpdate_");
}

void Player::LateUpdateClient() {
  const EntityState now = stateId();
  const bool mounted = IsMounted();
  if (engine::Animator* body = animator.get()) {
    body->SetBool("MOVING", IsMoving() && !IsCasting(now) && !mounted);
    body->SetBool("CASTING", IsCasting(now));
    // The local player's own skill animations follow its input.
    if (!isLocalPlayer()) {
      const double time = Now();
      for (const Skill& skill : skills)
        if (const std::string* animation = CastAnimation(skill))
          body->SetBool(*animation, skill.CastTimeRemaining(time) > 0);
    }
    body->SetBool("STUNNED", now == EntityState::STUNNED);
    body->SetBool("DEAD", now == EntityState::DEAD);
    body->SetFloat("LookX", lookDirection.x);
    body->SetFloat("LookY", lookDirection.y);
  }
  PlaceSprites(mounted);
  LendPetSkills();
}

void Player::PlaceSprites(bool mounted) {
  engine::Transform* sprites = playerSprites.get();
  if (!sprites) return;
  const engine::Vector3 here = transform().position();
  if (mounted) {
    const Mount& mount = *activeMount();
    // A mount without a seat carries its rider's sprites where the rider stands.
    const engine::Transform* seat = mount.ownerFollowOffset.get();
    const engine::Vector3 offset = seat ? seat->position() - mount.transform().position() : engine::Vector3{};
    sprites->position(here + offset);
  } else if (sprites->position() != here) {
    sprites->position(here);
  }
}

void Player::LendPetSkills() {
  // A bar too short for the lent slots lends nothing (read every frame: no warning).
  if (skillbar.size() <= 6) return;
  const Pet* pet = activePet();
  Lend(skillbar[5], pet ? pet->skillBonus : nullptr);
  Lend(skillbar[6], pet && pet->level.get() >= pet->levelMinSkillBonus2 ? pet->skillBonus2 : nullptr);
}

}  // namespace kv
