/*
 * Registers the types of the engine, the interface and the game in a fixed order, and loads the
 * data assets in one go. RunGame calls the registration first, so the types are known when the
 * assets are read.
 */
#include "app/GameTypes.h"

#include "connection/ConnectionTypes.h"
#include "connection/GeneratedNetworkCode.h"
#include "core/CoreTypes.h"
#include "engine/EngineTypes.h"
#include "engine/assets/Resources.h"
#include "render/RenderTypes.h"
#include "events/EventTypes.h"
#include "hud/HudTypes.h"
#include "inventory/ground/GroundTypes.h"
#include "inventory/loot/LootTypes.h"
#include "inventory/InventoryTypes.h"
#include "physics/PhysicsTypes.h"
#include "player/PlayerTypes.h"
#include "ui/UiTypes.h"
#include "world/WorldTypes.h"

namespace kv {

void RegisterGameTypes() {
  engine::RegisterEngineTypes();
  ui::RegisterUiTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterRenderTypes();  // scenes and templates name cameras and drawables
  GeneratedNetworkCode::InitReadWriters();
  RegisterCoreTypes();
  RegisterPlayerTypes();
  RegisterConnectionTypes();
  RegisterLootTypes();
  RegisterGroundTypes();
  RegisterInventoryTypes();
  RegisterWorldTypes();
  RegisterEventTypes();
  RegisterHudTypes();
}

// The loaded list is used only for its size. An AssetError passes through to RunGame, which logs
// it and ends the run with exit code 1.
std::size_t LoadGameResources() { return engine::Resources::LoadAll<engine::Asset>().size(); }

}  // namespace kv
