/*
 * Keeps target and caster as network ids and looks the entity up in the effect's world at each
 * read, while spawning and destruction go to that world's network server.
 */
#include "core/skills/effects/SkillEffect.h"

#include "core/entity/Entity.h"
#include "core/skills/SkillGeometry.h"
#include "engine/assets/Template.h"
#include "engine/runtime/Log.h"
#include "net/NetworkServer.h"

namespace kv {

Entity* SkillEffect::target() const { return _target.get().Get<Entity>(world()); }

// Id 0 stands for no entity, so a null value clears the reference instead of being dereferenced.
void SkillEffect::target(Entity* value) { _target = engine::NetworkObjectRef(value ? value->netId() : 0u); }

Entity* SkillEffect::caster() const { return _caster.get().Get<Entity>(world()); }

void SkillEffect::caster(Entity* value) { _caster = engine::NetworkObjectRef(value ? value->netId() : 0u); }

void SkillEffect::Spawn() { world().Get<engine::NetworkServer>().Spawn(sceneObject()); }

bool SkillEffect::FollowTarget() {
  const Entity* followed = target();
  if (!followed) return false;
  transform().position(SkillGeometry::CentreOf(*followed));
  return true;
}

double SkillEffect::EngineTime() const { return world().time().time; }

void SkillEffect::DestroyOnServer() { world().Get<engine::NetworkServer>().Destroy(sceneObject()); }

// Create has already placed the copy in the world when the component proves to be absent, so it is
// destroyed here or it would stay behind.
void SkillEffect::Refuse(engine::SceneObject& copy, const engine::Template& prototype, std::string_view kind) {
  engine::Log::Warning("{} has no {}: nothing spawned", prototype.name(), kind);
  copy.world().Destroy(copy);
}

}  // namespace kv
