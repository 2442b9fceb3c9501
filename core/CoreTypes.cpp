/*
 * Registers the core types from the bottom up: network bases, then definitions, then the skills
 * and entities.
 */
#include "core/CoreTypes.h"

#include "core/definitions/DefinitionTypes.h"
#include "core/entity/EntityTypes.h"
#include "core/network/NetworkFoundationTypes.h"
#include "core/skills/SkillTypes.h"
#include "engine/scene/Layers.h"

namespace kv {

void RegisterCoreTypes() {
  RegisterNetworkFoundationTypes();
  // RegisterGameTypes defines the same numbers and names, so a change here belongs there too.
  engine::Layers::Define(8, "Player");
  engine::Layers::Define(9, "PlayerInspect");
  engine::Layers::Define(10, "GuildFlag");
  engine::Layers::Define(11, "TransparencyObject");
  engine::Layers::Define(12, "Item");
  RegisterDefinitionTypes();
  RegisterSkillTypes();
  RegisterEntityTypes();
}

}  // namespace kv
