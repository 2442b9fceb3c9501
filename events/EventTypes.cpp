/*
 * Enters the event zones and managers in the type registry, each under its class name and with its
 * base type. Types from the network and world layers go in before the entries that build on them.
 */
#include "events/EventTypes.h"

#include "events/CTFManager.h"
#include "events/CTFZone.h"
#include "events/FootballManager.h"
#include "events/FootballZone.h"
#include "events/PetArenaManager.h"
#include "events/TeamGameManager.h"
#include "events/VillageZone.h"
#include "engine/assets/Reflection.h"
#include "net/NetTypes.h"
#include "world/WorldTypes.h"

namespace kv {

void RegisterEventTypes() {
  using engine::Types;
  engine::RegisterNetTypes();
  RegisterWorldTypes();
  Types::Register<VillageZone, ZoneMarker>("VillageZone");
  Types::Register<FootballZone, ZoneMarker>("FootballZone");
  Types::Register<CTFZone, ZoneMarker>("CTFZone");
  // Entered ahead of FootballManager and CTFManager, which name it as their base.
  Types::Register<TeamGameManager, engine::NetworkBehaviour>("TeamGameManager");
  Types::Register<FootballManager, TeamGameManager>("FootballManager");
  Types::Register<CTFManager, TeamGameManager>("CTFManager");
  Types::Register<PetArenaManager, engine::NetworkBehaviour>("PetArenaManager");
}

}  // namespace kv
