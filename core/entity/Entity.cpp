#include "core/entity/Entity.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "core/support/Extensions.h"
#include "core/network/NetworkName.h"
#include "core/skills/ScriptableSkill.h"
#include "core/support/SideCheck.h"
#include "core/support/Utils.h"
#include "core/tables/WholeNumber.h"
#include "hud/UINewBuff.h"
#include "hud/UISettings.h"
#include "engine/presentation/AudioSource.h"
#include "engine/assets/Fields.h"
#include "engine/presentation/SpriteRenderer.h"
#include "engine/assets/Template.h"
#include "engine/presentation/TextLabel.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "net/NetworkClient.h"
#include "net/NetworkIdentity.h"
#include "net/NetworkServer.h"
#include "net/NetworkTime.h"
#include "net/SpawnedObjects.h"
#include "physics/Collider2D.h"
#include "player/NavMeshAgent2D.h"
#include "player/Player.h"
#include "world/Monster.h"
#include "world/Pet.h"

namespace kv {
namespace {

// The share of `value` in `max` as a whole percent, truncated; 0 for a maximum of 0.
std::uint8_t Percent(std::int32_t value, std::int32_t max) {
  if (max <= 0) return 0;
  const float share = static_cast<float>(value) / static_cast<float>(max) * 100.0f;
  return static_cast<std::uint8_t>(std::clamp(WholeNumber::Truncate<std::int32_t>(share), 0, 100));
}

// The entities a world has started at one time: a scene's monsters all start in
// its first frame.
struct TickStarts {
  explicit TickStarts(engine::World&) {}
  double at = -1;
  int count = 0;
};

// How much later than 1 s an entity's first one-second ticks come. The first
// ones started at one time tick 1 s later, as each does alone; the rest go in
// runs of as many (started one after the other, they lie together in memory)
// to points spread over the following second (golden-ratio steps fill it
// evenly however many runs there are), so that a scene's monsters do not all
// tick in one frame.
float FirstTickDelay(engine::World& world) {
  constexpr int kRun = 256;
  TickStarts& starts = world.Get<TickStarts>();
  const double now = world.time().unscaledTime;
  if (starts.at != now) {
    starts.at = now;
    starts.count = 0;
  }
  const int run = starts.count++ / kRun;
  if (run == 0) return 0;
  const double phase = static_cast<double>(run) * 0.6180339887498949;
  return static_cast<float>(phase - std::floor(phase));
}

// Asks the memory for the lines that hold these, without waiting for them.
template <class... T>
void PrefetchLines(const T*... at) {
  (__builtin_prefetch(at), ...);
}

// The frame's copy of the identity's flags is what the identity says (checked
// in builds with assertions).
[[maybe_unused]] bool SpawnFlagsAgree(const engine::NetworkBehaviour& component) {
  const engine::NetworkIdentity* identity = component.netId() != 0 ? &component.netIdentity() : nullptr;
  if (!identity) return true;
  const engine::NetworkBehaviour::SpawnFlags& flags = component.spawnFlags();
  return flags.client == identity->isClient() && flags.hidden == identity->isHidden() &&
         flags.observed == !identity->observers().empty() && flags.localPlayer == identity->isLocalPlayer() &&
         (!flags.server || identity->isServer());
}

// Shows or hides the object only when that changes what is shown.
void ShowIfChanged(engine::SceneObject& object, bool shown) {
  if (object.activeSelf() != shown) object.SetActive(shown);
}

}  // namespace

const engine::Quaternion Entity::quaterionDamage = engine::Quaternion::AngleAxis(20, {1, 0, 0});
const engine::Quaternion Entity::quaterionVirgin = engine::Quaternion::identity();

double Entity::Now() const { return world().Get<engine::NetworkTime>().time(); }

// --- Properties ---

void Entity::FrameCopies() const {
  if (framedVersion == stateVersion()) return;
  framedVersion = stateVersion();
  framedTargetId = _target.get().netId;
  framedCurrentSkill = currentSkill;
  framedState = _state.value();
  // The definitions are looked up only when the buffs have changed.
  if (buffScaleVersion != buffs.version()) {
    float size = 1;
    for (const Buff& buff : buffs) size += buff.bonusSize();
    buffScale = size;
    buffScaleVersion = buffs.version();
  }
  framedTimedBuffs = std::any_of(buffs.begin(), buffs.end(), [](const Buff& buff) { return buff.buffTimeEnd != -1.0; });
  framedSkillIndex = -1;
}

Skill Entity::FrameSkill(int index) const {
  FrameCopies();
  if (framedSkillIndex != index) {
    framedSkill = skills[index];
    framedSkillIndex = index;
  }
  return framedSkill;
}

Entity* Entity::target() const {
  FrameCopies();
  const std::uint32_t id = framedTargetId;
  if (id == 0) return nullptr;
  // Read several times a frame, so the one found is kept: while nothing has left
  // the world it is still the one; otherwise while it lives with that network id
  // (unspawning takes the id); otherwise it is looked up again, as is one not
  // found (it may be spawned since).
  const auto* spawned = world().Find<engine::SpawnedObjects>();
  const std::uint64_t departures = world().destructions() + (spawned ? spawned->removals() : 0);
  if (targetFoundId == id) {
    if (targetFoundAtOnce && departures == targetFoundDepartures) return targetFoundAtOnce;
    if (Entity* found = targetFound.get(); found && found->netId() == id) {
      targetFoundDepartures = departures;
      return found;
    }
  }
  Entity* found = _target.get().Get<Entity>(world());
  targetFound = found;
  targetFoundAtOnce = found;
  targetFoundId = id;
  targetFoundDepartures = departures;
  return found;
}

void Entity::target(Entity* value) { _target = engine::NetworkObjectRef(value ? value->netId() : 0u); }

std::int32_t Entity::health() const { return std::min(_health.get(), healthMax()); }

void Entity::health(std::int32_t value) {
  const std::int32_t max = std::max(healthMax(), 0);
  _health = std::clamp(value, 0, max);
  healthPct = Percent(_health, max);
}

std::int32_t Entity::mana() const { return std::min(_mana.get(), manaMax()); }

void Entity::mana(std::int32_t value) {
  const std::int32_t max = std::max(manaMax(), 0);
  _mana = std::clamp(value, 0, max);
  manaPct = Percent(_mana, max);
}

void Entity::gold(std::int64_t value) { _gold = std::max<std::int64_t>(value, 0); }

engine::SpriteRenderer* Entity::spritEntityRO() {
  if (!spriteEntity && animator) spriteEntity = animator->GetComponent<engine::SpriteRenderer>();
  return spriteEntity.get();
}

engine::Transform* Entity::effectMount() const { return _effectMount.get(); }

// --- Life steps and the frame ---

void Entity::Awake() { Utils::InvokeMany<"Awake_">(this); }

void Entity::Start() {
  // A server without a client draws nothing.
  if (!engine::NetworkClient::ActiveIn(world()) && animator) animator->enabled(false);
}

void Entity::OnStartServer() {
  const float first = 1 + FirstTickDelay(world());
  InvokeRepeating("Recover", first, 1, [this] { Recover(); });
  InvokeRepeating("Dot", first, 1, [this] { Dot(); });
  if (health() == 0) _state = EntityState::DEAD;
  Utils::InvokeMany<"OnStartServer_">(this);
}

void Entity::OnStartClient() {
  if (levelOverlay) levelOverlay->text = "lvl " + std::to_string(level.get());
  if (nameOverlay && dynamic_cast<Monster*>(this)) UpdateNameOverlay();
  buffs.callback = [this](engine::SyncOperation op, int index, const Buff& oldSlot, const Buff& newSlot) {
    OnBuffsChanged(op, index, oldSlot, newSlot);
  };
}

bool Entity::IsWorthUpdating() const {
  // Only the server keeps observers.
  const SpawnFlags& flags = spawnFlags();
  return !flags.server || flags.observed || flags.hidden;
}

double Entity::ServerStateDue() const { return std::numeric_limits<double>::infinity(); }

void Entity::Update() {
  const bool server = spawnFlags().server;
  assert(SpawnFlagsAgree(*this));
  // The transforms the frame reads, asked for at once so that their misses
  // overlap instead of coming one after the other.
  frameTransform().PrefetchPosition();
  // The server's cast reads the skill's copy at the far end of the frame fields.
  if (server) PrefetchLines(&framedSkill);
  FrameCopies();
  // Most have no target: no call to find none.
  if (Entity* const current = server && framedTargetId != 0 ? target() : nullptr)
    current->frameTransform().PrefetchPosition();
  // One with a target or a cast cannot rest after this frame: it keeps them, or
  // letting them go is a change. A player never rests: its identity is not asked.
  const bool mayRest = server && framedTargetId == 0 && framedCurrentSkill == -1 && !IsPlayer();
  const engine::NetworkIdentity* identity = mayRest ? &netIdentity() : nullptr;
  const std::uint64_t changesBefore = mayRest ? identity->changes() : 0;
  if (IsWorthUpdating()) {
    if (NavMeshAgent2D* walker = agent.get()) walker->speed(speed());
    const float size = scaleSize();
    sizeCacheSession = size;
    if (sizeCache != size) {
      frameTransform().localScale(size > 1 ? engine::Vector3{size, size, 1} : engine::Vector3::one());
      sizeCache = sizeCacheSession;
    }
    // On a host both run, the client step first.
    if (spawnFlags().client) UpdateClient();
    if (server) {
      CleanupBuffs();
      FrameCopies();
      if (Entity* now = framedTargetId != 0 ? target() : nullptr; now && now->IsHidden()) target(nullptr);
      const EntityState next = UpdateServer();
      FrameCopies();
      if (next != framedState) _state = next;
    }
    FaceMovementOrTarget();
  }
  // The object's own side flags: no search of the world's services each frame.
  const bool headlessServer = server && !spawnFlags().client;
  if (!headlessServer) UpdateOverlays();
  if (mayRest) RestUntilDue(*identity, changesBefore);
}

void Entity::PrefetchForInvocation(int step) const {
  // Recover and Dot of one at rest: the base's head and the state version, the
  // tables of health and mana with their kept stats, health and mana, the buffs;
  // then the buffs' elements. The level and the skills are read only once the
  // state changed.
  if (step == 0) {
    PrefetchLines(this, &overlaysVersion_, &_healthMax, &_manaRecoveryRate, &keptHealthMax, &keptManaMax,
                  &keptManaRecoveryRate, &_health, &healthPct, &manaPct, &_mana, &buffs.items());
    return;
  }
  if (!buffs.items().empty()) PrefetchLines(buffs.items().data());
}

void Entity::RestUntilDue(const engine::NetworkIdentity& identity, std::uint64_t changesBefore) {
  // A frame that changed something may change more in the next one; a client
  // side steps overlays (a player's state machine, which waits on times of its
  // own, never comes here).
  if (identity.changes() != changesBefore || identity.connectionToClient() || identity.isClient()) return;
  // Unobserved, the frame does nothing until someone observes it or it is hidden.
  if (!IsWorthUpdating()) {
    Sleep();
    return;
  }
  // Walking, facing a target and casting go on in every frame; an agent that
  // stands still wakes its walker when it is sent somewhere or moved.
  FrameCopies();
  if (IsMoving() || (agent && agent->hasPath()) || framedTargetId != 0 || framedCurrentSkill != -1) return;
  double due = ServerStateDue();
  for (const Buff& buff : buffs)
    if (buff.buffTimeEnd != -1.0) due = std::min(due, buff.buffTimeEnd);
  // The server's network time is its world's real time, by which sleepers wake.
  if (due > Now()) Sleep(due);
}

void Entity::FaceMovementOrTarget() {
  const engine::Vector2 velocity = agent ? agent->velocity() : engine::Vector2::zero();
  if (velocity != engine::Vector2::zero()) {
    lookDirection = Utils::OrthonormalVector2(velocity, lookDirection);
    return;
  }
  if (IsPlayer()) return;
  if (Entity* current = target()) {
    const engine::Vector3 from = frameTransform().position();
    const engine::Vector3 to = current->frameTransform().position();
    lookDirection = Utils::OrthonormalVector2({to.x - from.x, to.y - from.y}, lookDirection);
  }
}

void Entity::OnStateChanged(const std::string&, const std::string&) { _state.Received(); }

engine::Transform& Entity::frameTransform() const {
  if (!transform_) transform_ = &transform();
  return *transform_;
}

// --- Overlays ---

void Entity::UpdateOverlays() {
  // The version is kept only once shown, so the world's client is looked up
  // only on a change.
  if (overlaysVersion_ == stateVersion() || !engine::NetworkClient::ActiveIn(world())) return;
  overlaysVersion_ = stateVersion();
  if (stunnedOverlay) ShowIfChanged(stunnedOverlay->sceneObject(), stateId() == EntityState::STUNNED);
  const bool dead = _health.get() == 0;
  // A dead player keeps its name shown.
  if (nameOverlay && !(dead && IsPlayer())) ShowIfChanged(nameOverlay->sceneObject(), !dead);
  if (levelOverlay) ShowIfChanged(levelOverlay->sceneObject(), !dead);
}

void Entity::UpdateNameOverlay() {
  if (!nameOverlay || !dynamic_cast<Monster*>(this)) return;
  std::string namePart;
  if (UISettings::showMonsterName) {
    const NetworkName* networkName = GetComponent<NetworkName>();
    namePart = networkName ? networkName->name() : name();
    if (const std::size_t clone = namePart.find("(Clone)"); clone != std::string::npos) namePart.resize(clone);
  }
  std::string levelPart;
  if (UISettings::showMonsterLevel && level.get() > 0)
    levelPart = (namePart.empty() ? "Lv. " : " Lv. ") + std::to_string(level.get());
  nameOverlay->text = namePart + levelPart;
}

void Entity::OnLevelChanged(std::int32_t, std::int32_t) {
  if (levelOverlay) levelOverlay->text = "lvl " + std::to_string(level.get());
  if (Pet* pet = dynamic_cast<Pet*>(this)) pet->UpdatePetScaling();
}

void Entity::OnBuffsChanged(engine::SyncOperation op, int, const Buff&, const Buff& newSlot) {
  if (op != engine::SyncOperation::Add) return;
  const engine::Sprite* image = newSlot.image();
  if (!image) return;
  if (UINewBuff* indicator = GetComponentInChildren<UINewBuff>()) indicator->NewSlot(image);
}

bool Entity::HasAnimatorParameterNamed(const std::string& p_Name) {
  if (!ClientOnly<&Entity::HasAnimatorParameterNamed>(world())) return false;
  if (!animator) return false;
  if (!m_AnimatorParameterCache) {
    m_AnimatorParameterCache.emplace();
    for (const engine::AnimatorParameter& parameter : animator->parameters())
      m_AnimatorParameterCache->insert_or_assign(parameter.name, parameter);
  }
  return m_AnimatorParameterCache->contains(p_Name);
}

// --- Visibility, revival, death ---

void Entity::Show() {
  if (!ServerOnly<&Entity::Show>(world())) return;
  netIdentity().Show();
}

void Entity::Hide() {
  if (!ServerOnly<&Entity::Hide>(world())) return;
  netIdentity().Hide();
}

bool Entity::IsHidden() const { return spawnFlags().server && spawnFlags().hidden; }

void Entity::Revive(float healthPercentage) {
  if (!ServerOnly<&Entity::Revive>(world())) return;
  health(WholeNumber::RoundHalfToEven<std::int32_t>(static_cast<float>(healthMax()) * healthPercentage));
  // A warrior's mana is rage: it starts empty.
  if (const Player* player = dynamic_cast<const Player*>(this)) mana(player->className.get() == "Warrior" ? 0 : manaMax());
}

void Entity::OnDeath() {
  if (!ServerOnly<&Entity::OnDeath>(world())) return;
  Extensions::ResetMovement(agent.get());
  target(nullptr);
  CancelCastSkill();
  for (int i = 0; i < buffs.size();) {
    if (buffs[i].remainAfterDeath()) ++i;
    else buffs.RemoveAt(i);
  }
  if (audioSource && audioOnDead) audioSource->PlayOneShot(*audioOnDead);
  Utils::InvokeMany<"OnDeath_">(this);
}

// --- Queries and timers ---

bool Entity::IsMoving() const {
  const NavMeshAgent2D* walker = agent.get();
  return walker && (walker->pathPending() || walker->remainingDistance() > walker->stoppingDistance() ||
                    walker->velocity() != engine::Vector2::zero());
}

float Entity::HealthPercent() const {
  const std::int32_t current = health();
  const std::int32_t max = healthMax();
  return current != 0 && max != 0 ? static_cast<float>(current) / static_cast<float>(max) : 0.0f;
}

float Entity::ManaPercent() const {
  const std::int32_t current = mana();
  const std::int32_t max = manaMax();
  return current != 0 && max != 0 ? static_cast<float>(current) / static_cast<float>(max) : 0.0f;
}

bool Entity::InCombatTimer() const { return lastCombatTime.get() + 10 > Now(); }
bool Entity::InPvPTimer() const { return lastPvpTime + 10 > Now(); }
bool Entity::InRespawnTimer() const { return lastRespawnTime + 10 > Now(); }

bool Entity::IsLockedByPlayerOwner(const std::string& rewardOwnerName) const {
  return hasRewardOwner && rewardOwner && *rewardOwner != rewardOwnerName;
}

float Entity::GetRadianWith(engine::Vector2 p) const {
  const engine::Vector3 position = transform().position();
  return Utils::GetRadianWith(p, {position.x, position.y});
}

double Entity::GetAngleWith(engine::Vector3 p) const {
  double angle = GetRadianWith({p.x, p.y}) * 57.29578f;
  if (angle <= 0) angle += 360;
  return angle;
}

// --- Add-on hook examples ---

void Entity::DealDamageAt_Example(Entity*, std::int32_t) {
  ServerOnly<&Entity::DealDamageAt_Example>(world());
}

void Entity::OnDamageReceived_Example(std::int32_t, DamageType) {
  ClientOnly<&Entity::OnDamageReceived_Example>(world());
}

void Entity::OnDeath_Example() { ServerOnly<&Entity::OnDeath_Example>(world()); }

// --- Editor fields ---

void Entity::Fields(engine::FieldVisitor& visitor) {
  NetworkBehaviourNonAlloc::Fields(visitor);
  visitor.Field("agent", agent);
  visitor.Field("animator", animator);
  visitor.Field("nameOverlay", nameOverlay);
  visitor.Field("levelOverlay", levelOverlay);
  visitor.Field("collider", collider);
  visitor.Field("audioSource", audioSource);
  visitor.Field("audioOnDead", audioOnDead);
  visitor.Field("anchorSkillAnim", anchorSkillAnim);
  visitor.Field("hitSound", hitSound);
  visitor.Field("coinsSound", coinsSound);
  visitor.Field("smokeDeath", smokeDeath);
  visitor.Field("missMin", missMin);
  visitor.Field("_healthMax", _healthMax);
  visitor.Field("invincible", invincible);
  visitor.Field("getStaticPercentDamage", getStaticPercentDamage);
  visitor.Field("healthRecovery", healthRecovery);
  visitor.Field("_healthRecoveryRate", _healthRecoveryRate);
  visitor.Field("_manaMax", _manaMax);
  visitor.Field("manaRecovery", manaRecovery);
  visitor.Field("_manaRecoveryRate", _manaRecoveryRate);
  visitor.Field("_rageRecoveryRate", _rageRecoveryRate);
  visitor.Field("_energyRecoveryRate", _energyRecoveryRate);
  visitor.Field("_damage", _damage);
  visitor.Field("_stamina", _stamina);
  visitor.Field("_strenght", _strenght);
  visitor.Field("_defense", _defense);
  visitor.Field("_agility", _agility);
  visitor.Field("_blockChance", _blockChance);
  visitor.Field("_criticalChance", _criticalChance);
  visitor.Field("_speed", _speed);
  visitor.Field("damagePopupPrefab", damagePopupPrefab);
  visitor.Field("skillTemplates", skillTemplates);
  visitor.Field("_effectMount", _effectMount);
  visitor.Field("stunnedOverlay", stunnedOverlay);
  visitor.Field("levelUpOverlay", levelUpOverlay);
  visitor.Field("hasRewardOwner", hasRewardOwner);
}

}  // namespace kv
