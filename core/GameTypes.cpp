/*
 * Brings up the whole type registry in one call and loads the data assets. The engine's own types
 * go first, then the network bases, definitions, skills and entities, and last the player, world,
 * event and HUD types.
 */
#include "core/GameTypes.h"

#include "connection/GeneratedNetworkCode.h"
#include "core/definitions/DefinitionTypes.h"
#include "core/entity/EntityTypes.h"
#include "core/network/NetworkFoundationTypes.h"
#include "core/skills/SkillTypes.h"
#include "engine/EngineTypes.h"
#include "engine/scene/Layers.h"
#include "engine/assets/Resources.h"
#include "physics/PhysicsTypes.h"
#include "render/RenderTypes.h"
#include "ui/UiTypes.h"
#include "events/EventTypes.h"
#include "hud/HudTypes.h"
#include "player/PlayerTypes.h"
#include "world/WorldTypes.h"

namespace kv {

void RegisterGameTypes() {
  engine::RegisterEngineTypes();
  ui::RegisterUiTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterRenderTypes();  // scenes and templates name cameras and drawables
  RegisterNetworkFoundationTypes();
  GeneratedNetworkCode::InitReadWriters();
  // Keep these layers equal to the ones in RegisterCoreTypes, which defines them as well.
  engine::Layers::Define(8, "Player");
  engine::Layers::Define(9, "PlayerInspect");
  engine::Layers::Define(10, "GuildFlag");
  engine::Layers::Define(11, "TransparencyObject");
  engine::Layers::Define(12, "Item");
  RegisterDefinitionTypes();
  // This call runs the network and definition registrations again, so both have to tolerate being
  // repeated.
  RegisterSkillTypes();
  RegisterEntityTypes();
  RegisterPlayerTypes();
  RegisterWorldTypes();
  RegisterEventTypes();
  RegisterHudTypes();
}

// Asking for the base class engine::Asset covers the data assets of every kind.
std::size_t LoadGameResources() { return engine::Resources::LoadAll<engine::Asset>().size(); }

}  // namespace kv
