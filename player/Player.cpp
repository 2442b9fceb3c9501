/*
 * Ties a player into its world's life cycle. Starting on the server or a client enters it in the
 * online registry under its name; starting as the local player also binds the camera, minimap and
 * hot bars to it, and destruction undoes these ties. The server step is handed to the game server
 * held in a world service. The small queries resolve synchronised references or look for active
 * buffs, and Fields exposes the template data to a visitor.
 */
#include "player/Player.h"

#include <algorithm>

#include "core/skills/BuffSkill.h"
#include "core/support/SideCheck.h"
#include "core/support/Utils.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Template.h"
#include "engine/presentation/AudioSource.h"
#include "engine/presentation/TextLabel.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/runtime/Preferences.h"
#include "player/CameraMMO2D.h"
#include "player/CopyPosition.h"
#include "player/GameServer.h"
#include "player/input/LocalPlayer.h"
#include "player/movement/NetworkNavMeshAgentRubberbanding2D.h"
#include "render/camera/Camera.h"
#include "player/OnlinePlayers.h"
#include "player/feedback/ClientAmbience.h"
#include "world/Mount.h"
#include "world/Pet.h"

namespace kv {

// The synchronised value is a network reference, not a pointer, so it is resolved again on each
// call and callers must expect none.
Pet* Player::activePet() const { return _activePet.get().Get<Pet>(world()); }

Mount* Player::activeMount() const { return _activeMount.get().Get<Mount>(world()); }

Entity* Player::nextTarget() const { return _nextTarget.get().Get<Entity>(world()); }

// No target is stored as network id 0.
void Player::nextTarget(Entity* value) { _nextTarget = engine::NetworkObjectRef(value ? value->netId() : 0u); }

// A mount at 0 health no longer counts, even while the reference still resolves to it.
bool Player::IsMounted() const {
  const Mount* mount = activeMount();
  return mount && mount->health() > 0;
}

bool Player::InGuild() const { return guild.get().HasName(); }

// Buffs are matched by the definition's name, and an unset definition matches nothing.
bool Player::HasActiveBuffOf(const BuffSkill* definition) const {
  return definition && GetBuffIndexByName(definition->name()) != -1;
}

// One unset definition makes the answer false, even while a buff of another is active.
bool Player::IsPeaceDefense() const {
  return peaceTonic && peaceTonicSuper && peaceRespawn &&
         (HasActiveBuffOf(peaceTonic) || HasActiveBuffOf(peaceTonicSuper) || HasActiveBuffOf(peaceRespawn));
}

// The respawn buff is left out on purpose of this test: a player with only that buff has peace in
// defense but not in attack.
bool Player::IsPeaceAttack() const {
  return peaceTonic && peaceTonicSuper && (HasActiveBuffOf(peaceTonic) || HasActiveBuffOf(peaceTonicSuper));
}

// The requests form a set, so asking several times before the server reads it leaves one request.
void Player::AddCancelAction() { cmdEvents.insert("CancelAction"); }

// The invitation holds only a name, so the inviter is looked up afresh and is none once no longer
// registered.
Player* Player::FindPlayerFromTradeInvitation() const {
  if (!ServerOnly<&Player::FindPlayerFromTradeInvitation>(world())) return nullptr;
  const engine::NullableString& from = tradeRequestFrom.get();
  if (!from || from->empty()) return nullptr;
  return onlinePlayers().Find(*from);
}

OnlinePlayers& Player::onlinePlayers() const { return world().Get<OnlinePlayers>(); }

// The spawn flag is tested first, so the side check runs only when the flag does not mark a
// server; if that fails too, the state stays as it is. The slot is looked up once and kept, but
// the server inside it is read on every step, so one set or removed later is noticed.
EntityState Player::UpdateServer() {
  if (!spawnFlags().server && !ServerOnly<&Player::UpdateServer>(world())) return stateId();
  if (!gameServer_) gameServer_ = &world().Get<GameServerSlot>();
  GameServer* server = gameServer_->server.get();
  return server ? server->UpdateServer(*this) : EntityState::IDLE;
}

// --- Life steps ---

void Player::Awake() {
  Entity::Awake();
  // A companion named by the template is kept; the search only fills an empty reference.
  if (!m_PlayerSyncToOwner) m_PlayerSyncToOwner = GetComponent<PlayerSyncToOwner>();
  Utils::InvokeMany<"Awake_">(this);
}

void Player::Start() {
  // An object that runs on neither side, such as one not spawned on the network, skips both the
  // base start and the hooks.
  if (!isServer() && !isClient()) return;
  Entity::Start();
  Utils::InvokeMany<"Start_">(this);
}

void Player::OnStartServer() {
  Entity::OnStartServer();
  RegisterOnline();
}

// Registration comes before the paper doll is drawn, so the player can already be found by name
// during that first drawing.
void Player::OnStartClient() {
  Entity::OnStartClient();
  RegisterOnline();
  StartPaperDoll();
}

// Runs for the one player this client controls. The local player service is filled first, so the
// steps after it can already find the player there. The camera, its follower and the minimap are
// each optional: a missing one is skipped and the rest of the start goes on.
void Player::OnStartLocalPlayer() {
  LocalPlayer& local = world().Get<LocalPlayer>();
  local.player = this;
  cam = engine::Camera::main();
  cmdPlayerInit.Send(*this);
  if (engine::Camera* main = cam.get())
    if (auto* follower = main->GetComponent<CameraMMO2D>()) {
      follower->target = &transform();
      local.cameraMMO2D = follower;
    }
  if (engine::SceneObject* minimap = world().FindWithTag("MinimapCamera"))
    if (auto* copier = minimap->GetComponent<CopyPosition>()) copier->target = &transform();
  world().Get<ClientAmbience>().FindPopupWindows(world());
  LoadSkillbar();
  LoadItembar();
  // A receipt is sent once, whatever the server makes of it.
  engine::Preferences& preferences = world().preferences();
  if (const std::string receipt = preferences.GetString("LastReceipt"); !receipt.empty()) {
    cmdReceiptFromTransaction.Send(*this, receipt);
    // Cleared right after sending, so the next start finds an empty text and sends nothing.
    preferences.SetString("LastReceipt", "");
  }
  StartRoutine(UpdateTransparencyObjects());
  Utils::InvokeMany<"OnStartLocalPlayer_">(this);
}

// Find is used instead of Get because the service may be absent. Only the local player destroys
// the marker and saves the hot bars; another player's object going away must leave the client's
// references alone.
void Player::OnDestroy() {
  if (LocalPlayer* local = world().Find<LocalPlayer>(); local && local->player == this) {
    if (engine::SceneObject* marker = indicator.get()) world().Destroy(*marker);
    SaveSkillbar();
    SaveItembar();
    local->player = nullptr;
    local->cameraMMO2D = nullptr;
  }
  // The stored name is used because name() may have changed since registration. Remove also
  // compares the player, so a newer one under the same name stays.
  if (!registeredName_.empty()) onlinePlayers().Remove(registeredName_, *this);
  Utils::InvokeMany<"OnDestroy_">(this);
}

// Taking out the old entry first matters after a change of name: otherwise the player would be
// found under both names.
void Player::RegisterOnline() {
  // On a host the server's start and the client's both come here: the same entry.
  if (!registeredName_.empty()) onlinePlayers().Remove(registeredName_, *this);
  registeredName_ = name();
  onlinePlayers().Add(registeredName_, *this);
}

// --- Add-on hook examples ---

void Player::DealDamageAt_Example(Entity*, std::int32_t) { ServerOnly<&Player::DealDamageAt_Example>(world()); }
// The body is the side check alone, and its result is ignored because nothing follows it.
void Player::OnDeath_Example() { ServerOnly<&Player::OnDeath_Example>(world()); }
void Player::OnSelect_Example(Entity*) { ClientOnly<&Player::OnSelect_Example>(world()); }
void Player::OnLevelUp_Example() { ServerOnly<&Player::OnLevelUp_Example>(world()); }

// The entity's fields are visited before the player's own. A new template field needs a line here
// for the visitor to see it.
void Player::Fields(engine::FieldVisitor& visitor) {
  Entity::Fields(visitor);
  visitor.Field("levelUpAnim", levelUpAnim);
  visitor.Field("levelUpSound", levelUpSound);
  visitor.Field("equipmentInfo", equipmentInfo);
  visitor.Field("inventorySize", inventorySize);
  visitor.Field("inventoryPetSize", inventoryPetSize);
  visitor.Field("pickupRange", pickupRange);
  visitor.Field("pickupKey", pickupKey);
  visitor.Field("defaultItems", defaultItems);
  visitor.Field("peaceTonic", peaceTonic);
  visitor.Field("peaceTonicSuper", peaceTonicSuper);
  visitor.Field("peaceRespawn", peaceRespawn);
  visitor.Field("interactionRange", interactionRange);
  visitor.Field("rubberbanding", rubberbanding);
  visitor.Field("targetNearestKey", targetNearestKey);
  visitor.Field("cancelActionKey", cancelActionKey);
  visitor.Field("localPlayerClickThrough", localPlayerClickThrough);
  visitor.Field("attackToMoveRangeRatio", attackToMoveRangeRatio);
  visitor.Field("skillbar", skillbar);
  visitor.Field("itembar", itembar);
  visitor.Field("m_PlayerSyncToOwner", m_PlayerSyncToOwner);
  visitor.Field("activeQuestLimit", activeQuestLimit);
  visitor.Field("m_MaxFriendsNb", m_MaxFriendsNb);
  visitor.Field("m_MaxIgnoreNb", m_MaxIgnoreNb);
  visitor.Field("partyInviteWaitSeconds", partyInviteWaitSeconds);
  visitor.Field("guildInviteWaitSeconds", guildInviteWaitSeconds);
  visitor.Field("maxLevel", maxLevel);
  visitor.Field("deathExperienceLossPercent", deathExperienceLossPercent);
  visitor.Field("skillTemplatesWarrior", skillTemplatesWarrior);
  visitor.Field("skillTemplatesRogue", skillTemplatesRogue);
  visitor.Field("skillTemplatesMage", skillTemplatesMage);
  // A shorter training table is refused as the template loads, not at the first kill.
  engine::ListSlot trainingTable{
      [this] { return experiencesMax.size(); },
      [this](std::size_t count) { experiencesMax.resize(std::max(count, kExperiencesMaxEntries)); },
      [this](engine::FieldVisitor& element, std::string_view name, std::size_t i) {
        element.Field(name, experiencesMax[i]);
      }};
  // The resize never goes below 31 entries: a count of 10 makes 31 and a count of 40 makes 40, so
  // index 30, the default skillTrainingLevelDiff, stays within the table.
  visitor.List("experiencesMax", trainingTable);
  visitor.Field("offenderBuff", offenderBuff);
  visitor.Field("murdererBuff", murdererBuff);
  visitor.Field("pvpBuff", pvpBuff);
  visitor.Field("petLooterBuff", petLooterBuff);
  visitor.Field("corpsePrefab", corpsePrefab);
  visitor.Field("indicatorPrefab", indicatorPrefab);
  visitor.Field("guildOverlay", guildOverlay);
  visitor.Field("guildOverlayPrefix", guildOverlayPrefix);
  visitor.Field("guildOverlaySuffix", guildOverlaySuffix);
  visitor.Field("nameOverlayDefaultColor", nameOverlayDefaultColor);
  visitor.Field("nameOverlayGrade1", nameOverlayGrade1);
  visitor.Field("nameOverlayGuild", nameOverlayGuild);
  visitor.Field("nameOverlayMurdererColor", nameOverlayMurdererColor);
  visitor.Field("nameOverlayPartyColor", nameOverlayPartyColor);
  visitor.Field("m_IsWritingIndicator", m_IsWritingIndicator);
  visitor.Field("m_IsAFKIndicator", m_IsAFKIndicator);
  visitor.Field("particuleVisuals", particuleVisuals);
  visitor.Field("inventorySplitKeys", inventorySplitKeys);
  visitor.Field("lootSound", lootSound);
  visitor.Field("trumpetSound", trumpetSound);
  visitor.Field("hohochristmas", hohochristmas);
  visitor.Field("LightPlayer", LightPlayer);
  visitor.Field("playerSprites", playerSprites);
}

}  // namespace kv
