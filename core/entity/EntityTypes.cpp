/*
 * Enters the damage kinds, the entity base and the aggro area in the type registry, after the
 * network foundation types.
 */
#include "core/entity/EntityTypes.h"

#include "core/entity/AggroArea.h"
#include "core/entity/DamageType.h"
#include "core/entity/Entity.h"
#include "core/network/NetworkFoundationTypes.h"
#include "engine/assets/Reflection.h"

namespace kv {

void RegisterEntityTypes() {
  using engine::Types;
  RegisterNetworkFoundationTypes();
  Types::Register<DamageType>("DamageType");
  // Each text is the name its method is registered under. The compiler checks only the pointer, so
  // renaming a method means changing its text by hand.
  Types::Register<Entity, NetworkBehaviourNonAlloc>("Entity")
      .Method("Awake_Example", &Entity::Awake_Example)
      .Method("OnStartServer_Example", &Entity::OnStartServer_Example)
      .Method("Update_Example", &Entity::Update_Example)
      .Method("DealDamageAt_Example", &Entity::DealDamageAt_Example)
      .Method("OnDamageReceived_Example", &Entity::OnDamageReceived_Example)
      .Method("OnDeath_Example", &Entity::OnDeath_Example);
  Types::Register<AggroArea, engine::Component>("AggroArea");
}

}  // namespace kv
