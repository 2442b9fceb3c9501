/*
 * Flies a projectile to its target and deals the hit on arrival. FixedUpdate moves it on server
 * and clients alike, but only the server deals damage and destroys it. Update serves the client's
 * picture alone, turning the animation and the sprite towards the target.
 */
#include "core/skills/effects/ProjectileSkillEffect.h"

#include "core/entity/Entity.h"
#include "core/skills/SkillGeometry.h"
#include "core/support/Utils.h"
#include "core/tables/WholeNumber.h"
#include "engine/assets/Fields.h"
#include "engine/scene/Transform.h"

namespace kv {
namespace {

engine::Vector2 Plane(const engine::Vector3& point) { return {point.x, point.y}; }

}  // namespace

void ProjectileSkillEffect::SetInitialPosition() {
  const Entity* shooter = caster();
  if (!target() || !shooter) return;
  const engine::Transform* mount = shooter->effectMount();
  transform().position(mount ? mount->position() : shooter->transform().position());
  // Sent after the move, so receivers already find the projectile at its starting point.
  for (const std::string& message : onSetInitialPosition) sceneObject().SendMessage(message);
}

void ProjectileSkillEffect::OnStartClient() { SetInitialPosition(); }

void ProjectileSkillEffect::FixedUpdate() {
  Entity* victim = target();
  Entity* shooter = caster();
  // The shooter is needed as well as the victim, since it deals the damage. A client merely stops
  // moving the projectile and leaves its removal to the server.
  if (!victim || !shooter) {
    if (isServer()) DestroyOnServer();
    return;
  }
  const engine::Vector2 goal = Plane(SkillGeometry::CentreOf(*victim));
  // At speed 10 and a fixed step of 0.02 seconds it moves 0.2 per call. MoveTowards does not
  // overshoot but returns the goal once it is within one step, which is what the arrival test
  // below relies on.
  const engine::Vector2 step =
      engine::Vector2::MoveTowards(Plane(transform().position()), goal, speed * world().time().fixedDeltaTime);
  transform().position({step.x, step.y, 0});
  // Compared in the plane, so that a target off depth 0 is still reached.
  if (!isServer() || !(step == goal)) return;
  // A victim that died during the flight takes no hit, yet the projectile still ends. The
  // shooter's damage is read now, not at launch, and the sum is clamped to 32 bits.
  if (victim->health() > 0)
    shooter->DealDamageAt(victim, WholeNumber::Clamp<std::int32_t>(std::int64_t{shooter->damage()} + damage),
                          stunChance, stunTime, false, false);
  DestroyOnServer();
}

void ProjectileSkillEffect::Update() {
  const Entity* victim = target();
  if (!isClient() || !victim) return;
  const engine::Vector3 goal = SkillGeometry::CentreOf(*victim);
  const engine::Vector3 position = transform().position();
  if (engine::Animator* shown = animator.get()) {
    // The animator gets the plain offset, not a unit direction: a goal at (4, 2) seen from (1, 3)
    // gives 3 and -1.
    shown->SetFloat("DirectionX", goal.x - position.x);
    shown->SetFloat("DirectionY", goal.y - position.y);
  }
  if (orientationDynamic)
    transform().rotation(engine::Quaternion::Euler(0, 0, Utils::GetAngleWith(goal, Plane(position))));
}

void ProjectileSkillEffect::Fields(engine::FieldVisitor& visitor) {
  SkillEffect::Fields(visitor);
  visitor.Field("animator", animator);
  visitor.Field("speed", speed);
  visitor.Field("damage", damage);
  visitor.Field("stunChance", stunChance);
  visitor.Field("stunTime", stunTime);
  visitor.Field("orientationDynamic", orientationDynamic);
  visitor.Field("onSetInitialPosition", onSetInitialPosition);
}

}  // namespace kv
