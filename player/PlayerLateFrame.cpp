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
  if (!definition || definition->animName.empty() || definition->AsPassive()) return nullptr;
  return &definition->animName;
}

// A lent slot names the lent skill, or nothing.
void Lend(SkillbarEntry& slot, const ScriptableSkill* skill) {
  if (!skill) {
    if (!slot.reference.empty()) slot.reference.clear();
  } else if (slot.reference != skill->name()) {
    slot.reference = skill->name();
  }
}

}  // namespace

void Player::LateUpdate() {
  // The side flags the entity's frame reads too: no search for the identity.
  if (spawnFlags().client) LateUpdateClient();
  Utils::InvokeMany<"LateUpdate_">(this);
}

void Player::LateUpdateClient() {
  const EntityState now = stateId();
  const bool mounted = IsMounted();
  if (engine::Animator* body = animator.get()) {
    AnimatorPlaces& at = animatorPlaces_;
    if (at.animator.get() != body || at.loads != body->parameterLoads()) FindAnimatorPlaces(*body);
    // An equal value is no change to the animator, so setting every frame costs it nothing.
    body->SetAt(at.moving, IsMoving() && !IsCasting(now) && !mounted);
    body->SetAt(at.casting, IsCasting(now));
    // The local player's own skill animations follow its input.
    if (!spawnFlags().localPlayer) {
      if (!at.skillsRead || at.skillsVersion != stateVersion()) {
        at.castAnimations.clear();
        for (int i = 0; i < skills.size(); ++i)
          if (const std::string* animation = CastAnimation(skills[i]))
            at.castAnimations.push_back({i, body->IndexOf(*animation, engine::AnimatorParameterType::Bool)});
        at.skillsVersion = stateVersion();
        at.skillsRead = true;
      }
      const double time = at.castAnimations.empty() ? 0 : Now();
      for (const AnimatorPlaces::CastAnimation& cast : at.castAnimations)
        body->SetAt(cast.place, skills[cast.skill].CastTimeRemaining(time) > 0);
    }
    body->SetAt(at.stunned, now == EntityState::STUNNED);
    body->SetAt(at.dead, now == EntityState::DEAD);
    body->SetAt(at.lookX, lookDirection.x);
    body->SetAt(at.lookY, lookDirection.y);
  }
  PlaceSprites(mounted);
  LendPetSkills();
}

void Player::FindAnimatorPlaces(engine::Animator& body) {
  using Type = engine::AnimatorParameterType;
  AnimatorPlaces& at = animatorPlaces_;
  at.animator = &body;
  at.loads = body.parameterLoads();
  at.moving = body.IndexOf("MOVING", Type::Bool);
  at.casting = body.IndexOf("CASTING", Type::Bool);
  at.stunned = body.IndexOf("STUNNED", Type::Bool);
  at.dead = body.IndexOf("DEAD", Type::Bool);
  at.lookX = body.IndexOf("LookX", Type::Float);
  at.lookY = body.IndexOf("LookY", Type::Float);
  at.skillsRead = false;  // their places too
}

void Player::PlaceSprites(bool mounted) {
  engine::Transform* sprites = playerSprites.get();
  if (!sprites) return;
  // A child at its parent's origin stands where the player stands.
  if (!mounted && sprites->parent() == &transform() && sprites->localPosition() == engine::Vector3{}) return;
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
