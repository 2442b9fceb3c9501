/*
 * Keeps an entity's zone flags in step with the trigger colliders it enters and leaves. Marker
 * components on the collider tell the kind of zone, and each kind has its own flag. Entering one
 * of the three PVP kinds also shows the local player a message.
 */
#include "core/entity/Entity.h"

#include "events/CTFZone.h"
#include "events/FootballZone.h"
#include "events/PetArenaManager.h"
#include "events/VillageZone.h"
#include "hud/UISoftPopup.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "net/NetworkServer.h"
#include "physics/Collider2D.h"
#include "world/OpenPVPZone.h"
#include "world/PVPZone.h"
#include "world/PvpGuildZone.h"
#include "world/SafeZone.h"

namespace kv {
namespace {

// The refusal red of pop-ups.
constexpr engine::Color32 kZoneEntryColor{214, 68, 43, 255};

// Marker is any component type whose mere presence names the zone; its contents are not read.
template <class Marker>
bool Carries(const engine::Collider2D& zone) {
  return zone.GetComponent<Marker>() != nullptr;
}

}  // namespace

void Entity::ShowZonePopup(std::string_view message) const {
  // Other players' entities enter zones on this client too, and their entries must not pop up
  // here.
  if (!isLocalPlayer()) return;
  // A headless server has no pop-up.
  if (UISoftPopup* popup = world().FindObjectOfType<UISoftPopup>())
    popup->Show(std::string(message), engine::Color::FromColor32(kZoneEntryColor));
}

void Entity::OnTriggerEnter2D(engine::Collider2D& other) {
  // Solid colliders are no zones, whatever they carry.
  if (!other.isTrigger()) return;
  // The tests are independent, not an else chain: a collider carrying both SafeZone and
  // VillageZone sets both flags.
  if (Carries<SafeZone>(other)) inSafeZone = true;
  if (Carries<PVPZone>(other)) {
    ShowZonePopup("PVP Area");
    inPvpZone = true;
  }
  if (Carries<OpenPVPZone>(other)) {
    ShowZonePopup("Open PVP Area");
    inOpenPvpZone = true;
  }
  if (Carries<VillageZone>(other)) inVillage = true;
  if (Carries<FootballZone>(other)) inFootball = true;
  if (Carries<CTFZone>(other)) inCTF = true;
  if (Carries<PetArenaManager>(other)) inPetArena = true;
  if (Carries<PvpGuildZone>(other)) {
    ShowZonePopup("PVP Guild Area");
    inPvpGuildZone = true;
  }
}

void Entity::OnTriggerExit2D(engine::Collider2D& other) {
  if (!other.isTrigger()) return;
  if (Carries<SafeZone>(other)) inSafeZone = false;
  if (Carries<PvpGuildZone>(other)) inPvpGuildZone = false;
  if (Carries<PVPZone>(other)) inPvpZone = false;
  if (Carries<PetArenaManager>(other)) inPetArena = false;
  if (Carries<OpenPVPZone>(other)) inOpenPvpZone = false;
  if (Carries<VillageZone>(other)) inVillage = false;
  if (Carries<FootballZone>(other)) inFootball = false;
  // A client keeps inCTF set after leaving the zone; the server clears it.
  if (Carries<CTFZone>(other) && engine::NetworkServer::ActiveIn(world())) inCTF = false;
}

}  // namespace kv
