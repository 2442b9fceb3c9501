/*
 * Enters the world's classes in the type registry, each under a name and with its direct base.
 * Bases declared in this folder are registered ahead of the classes derived from them, and a new
 * class needs its own entry here.
 */
#include "world/WorldTypes.h"

#include "core/entity/EntityTypes.h"
#include "engine/assets/Reflection.h"
#include "world/Chest.h"
#include "world/GuildFlag.h"
#include "world/Monster.h"
#include "world/Mount.h"
#include "world/Npc.h"
#include "world/OpenPVPZone.h"
#include "world/PVPZone.h"
#include "world/Pet.h"
#include "world/PvpGuildZone.h"
#include "world/SafeZone.h"
#include "world/Summonable.h"
#include "world/Vegetal.h"
#include "world/ZoneMarker.h"

namespace kv {

void RegisterWorldTypes() {
  using engine::Types;
  RegisterEntityTypes();
  Types::Register<Monster, Entity>("Monster");
  Types::Register<Npc, Entity>("Npc");
  Types::Register<Chest, Entity>("Chest");
  Types::Register<GuildFlag, Entity>("GuildFlag");
  // Comes before Pet, Mount and Vegetal, which name it as their base.
  Types::Register<Summonable, Entity>("Summonable");
  Types::Register<Pet, Summonable>("Pet");
  Types::Register<Mount, Summonable>("Mount");
  Types::Register<Vegetal, Summonable>("Vegetal");
  Types::Register<ZoneMarker, engine::Component>("ZoneMarker");
  Types::Register<SafeZone, ZoneMarker>("SafeZone");
  Types::Register<PvpGuildZone, ZoneMarker>("PvpGuildZone");
  // These two derive from Component directly, so they have none of ZoneMarker's colour fields.
  Types::Register<PVPZone, engine::Component>("PVPZone");
  Types::Register<OpenPVPZone, engine::Component>("OpenPVPZone");
}

}  // namespace kv
