#pragma once

#include <string_view>

#include "core/network/NetworkBehaviourNonAlloc.h"
#include "engine/assets/Reflection.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "net/NetworkObjectRef.h"
#include "net/SyncVar.h"

namespace kv {

class Entity;

// A networked object that a skill spawns on the server and every client shows: a
// flash, the visual of a buff, a damaging zone, a projectile. The server sets its
// fields before spawning it, decides what it does and destroys it; clients only
// move and animate it. It synchronises the two living things involved, each sent
// as its object's network id: `target` (dirty bit 1), the one it sits on, follows
// or flies to, and `caster` (dirty bit 2), the one that cast the skill.
class SkillEffect : public NetworkBehaviourNonAlloc {
  engine::SyncVarLevel<SkillEffect, NetworkBehaviourNonAlloc> syncVarLevel{this};
  engine::SyncVar<engine::NetworkObjectRef> _target{this};
  engine::SyncVar<engine::NetworkObjectRef> _caster{this};

 public:
  // The living thing on the synchronised object, or none when that object does not
  // exist on this side or is gone. Writing none clears it.
  Entity* target() const;
  void target(Entity* value);
  Entity* caster() const;
  void caster(Entity* value);

  // A copy of the template at the point, with its caster and target set, not yet
  // spawned so that the skill can set its fields first. None, with a warning,
  // when the template carries no Effect (bad data).
  template <class Effect>
  static Effect* Create(const engine::Template& prototype, engine::World& world, engine::Vector3 position,
                        Entity* caster, Entity* target,
                        engine::Quaternion rotation = engine::Quaternion::identity()) {
    engine::SceneObject& copy = world.Instantiate(prototype, position, rotation);
    Effect* effect = copy.GetComponent<Effect>();
    if (!effect) {
      Refuse(copy, prototype, engine::Types::Of<Effect>()->name);
      return nullptr;
    }
    effect->caster(caster);
    effect->target(target);
    return effect;
  }
  // Shows the effect on every client.
  void Spawn();

 protected:
  // While the target exists, puts the effect on the centre of its collider: true then.
  bool FollowTarget();
  // The engine time of the effect's world.
  double EngineTime() const;
  // Removes the effect from every client and destroys it.
  void DestroyOnServer();

 private:
  static void Refuse(engine::SceneObject& copy, const engine::Template& prototype, std::string_view kind);
};

}  // namespace kv
