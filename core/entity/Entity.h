#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/skills/Buff.h"
#include "core/entity/DamageType.h"
#include "core/entity/EntityState.h"
#include "core/entity/KeptStat.h"
#include "core/entity/SyncState.h"
#include "core/items/Item.h"
#include "core/tables/LinearFloat.h"
#include "core/tables/LinearInt.h"
#include "core/network/NetworkBehaviourNonAlloc.h"
#include "core/skills/Skill.h"
#include "core/skills/SyncListBuff.h"
#include "core/skills/SyncListSkill.h"
#include "core/items/SyncListItemSlot.h"
#include "engine/presentation/Animator.h"
#include "engine/math/Color.h"
#include "engine/scene/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "net/NetworkObjectRef.h"
#include "net/RemoteCall.h"
#include "net/SyncObject.h"
#include "net/SyncVar.h"

namespace engine {
class AudioClip;
class AudioSource;
class Collider2D;
class NetworkIdentity;
class NetworkTime;
class SpriteRenderer;
class Template;
class TextLabel;
class Transform;
}  // namespace engine

namespace kv {

class NavMeshAgent2D;
class Player;
class ScriptableSkill;

// The networked base of every living thing: players, monsters, non-player
// characters, chests, guild flags and companions. It holds what they share
// (state, level, health, mana, gold, target, timers, zone flags, the lists of
// skills, buffs, inventory and equipment), runs their frame on the server and on
// every client, and gives the stats, the damage and attack rules, casting and
// buffs, and the numbers shown over them. The kinds derive from it and give the
// server state machine (UpdateServer) and the client step (UpdateClient).
//
// "Now" is the network time of the entity's world. Operations marked server only
// log the server-only warning (core/SideCheck.h) and do nothing where no server
// runs; client only ones the same with the client.
//
// It lies on a line boundary: a frame reads the line of the base's head, and
// the base's state version and flags with the frame fields below in the three
// lines after the next, not in four or five lines wherever the entity falls.
class alignas(64) Entity : public NetworkBehaviourNonAlloc {
  // --- What the frame reads of every entity, in 128 bytes right after the
  // base's identity pointer, state version and copy of the identity's flags: a
  // frame of thousands of entities is bound by the cache lines it first touches.
  // What a client's frame reads comes first, in 96 bytes, and what only the
  // server's frame reads (the cast) last; a headless server does not show the
  // overlays, so their version lies at the very start, outside its 120 bytes ---
  // The state version the overlays were last shown for: they show nothing else.
  std::uint64_t overlaysVersion_ = ~std::uint64_t{0};
  // The object's transform, found on first use (a component's object never
  // changes); a target is asked for it, and for its server flag.
  mutable engine::Transform* transform_ = nullptr;
  // The target found last, read without its handle while nothing has left the
  // world since (the sum of its destructions and of removals of spawned objects,
  // both only growing), and its network id.
  mutable Entity* targetFoundAtOnce = nullptr;
  mutable std::uint64_t targetFoundDepartures = 0;
  // Copies of the synchronised state that the frame reads, taken at a state
  // version (NetworkBehaviour::stateVersion): any change of a variable or a list
  // makes them stale, and the next read takes them again (FrameCopies). The
  // variables and the lists lie far apart, where the synchronised order puts them.
  mutable std::uint64_t framedVersion = std::numeric_limits<std::uint64_t>::max();
  mutable std::uint32_t framedTargetId = 0;
  mutable std::uint32_t targetFoundId = 0;
  // The scale the buffs give.
  mutable float buffScale = 1;
  mutable EntityState framedState = EntityState::IDLE;
  // A buff with an end is on.
  mutable bool framedTimedBuffs = false;

 public:
  float sizeCache = 1;
  float sizeCacheSession = 1;
  // Always up, down, left or right.
  engine::Vector2 lookDirection{0, -1};
  // An editor-set part (with the others below), read in every frame.
  engine::Ref<NavMeshAgent2D> agent;

 private:
  mutable std::int32_t framedCurrentSkill = -1;
  mutable std::int32_t framedSkillIndex = -1;
  // skills[framedSkillIndex], taken when first asked for; -1 for none.
  mutable Skill framedSkill;

  engine::SyncVarLevel<Entity, NetworkBehaviourNonAlloc> syncVarLevel{this};

 public:
  // --- Synchronised state, dirty bits 0 to 11 in this order ---
  // Its text on the wire and at the edges; the frame compares stateId().
  SyncState _state{this, EntityState::IDLE, &Entity::OnStateChanged};

  // Time of the last damage dealt or taken.
  engine::SyncVar<double> lastCombatTime{this, 0.0};
  engine::SyncVar<engine::NetworkObjectRef> _target{this};

  // --- Editor-set parts (each may be absent: the steps that use it are skipped) ---
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::TextLabel> nameOverlay;
  engine::Ref<engine::TextLabel> levelOverlay;
  // Its bounds place the numbers shown over the entity.
  engine::Ref<engine::Collider2D> collider;
  engine::Ref<engine::AudioSource> audioSource;
  const engine::AudioClip* audioOnDead = nullptr;
  // Where cast animations attach.
  engine::Ref<engine::Transform> anchorSkillAnim;

  double lastPvpTime = 0;
  // Nothing writes it: the respawn window never opens.
  double lastRespawnTime = 0;
  engine::SyncVar<bool> m_AdminHide{this, false};
  engine::SyncVar<std::int32_t> level{this, 1, &Entity::OnLevelChanged};
  // Carried on the wire; nothing reads it.
  engine::SyncVar<double> combatTimer{this, 0.0};

  const engine::AudioClip* hitSound = nullptr;
  const engine::AudioClip* coinsSound = nullptr;
  const engine::Template* smokeDeath = nullptr;
  // Added to the agility in the dodge term.
  std::int32_t missMin = 5;
  bool invincible = false;
  // Whether a player regenerates health.
  bool healthRecovery = true;
  bool manaRecovery = true;
  // Above 0: every hit takes this share of the maximum health.
  float getStaticPercentDamage = 0;
  // The maxima's tables (and the mana recovery rate's), their kept values, then
  // what they bound, in one run: every health and mana check of a cast or a hit
  // on either side reads them together, as does every recovery tick, and a
  // change of health or mana writes its share beside it.
  LinearInt _healthMax{100, 0};
  LinearInt _stamina{1, 0};
  LinearInt _manaMax{100, 0};
  LinearInt _manaRecoveryRate{1, 0};

 private:
  // The maxima (EntityStats.cpp), kept while the kinds of the buffs and the
  // skills, the level and the tables stay: a cast, a cooldown or a hit leaves them.
  template <std::size_t Tables>
  struct AtLevel {
    std::array<LinearInt, Tables> tables;
    std::int32_t level;
  };
  mutable KeptStat<std::int32_t, AtLevel<2>> keptHealthMax;
  mutable KeptStat<std::int32_t, AtLevel<1>> keptManaMax;
  // The mana recovery rate reads a player's maximum too, which its state moves.
  mutable KeptStat<std::int32_t, std::array<LinearInt, 2>> keptManaRecoveryRate;

 public:
  engine::SyncVar<std::int32_t> _health{this, 1};
  engine::SyncVar<std::uint8_t> healthPct{this, 100};
  engine::SyncVar<std::uint8_t> manaPct{this, 100};
  engine::SyncVar<std::int32_t> _mana{this, 1};
  // Read by the once-a-second ticks with the above.
  LinearInt _healthRecoveryRate{1, 0};
  LinearInt _rageRecoveryRate{1, 0};
  LinearInt _energyRecoveryRate{1, 0};
  LinearInt _damage{1, 0};
  LinearInt _strenght{1, 0};
  LinearInt _defense{1, 0};
  LinearInt _agility{1, 0};
  LinearFloat _blockChance{0, 0};
  LinearFloat _criticalChance{0, 0};
  LinearFloat _speed{3, 0};

 private:
  // The speed (EntityStats.cpp), given to the walker in every frame: beside its
  // table, which is compared with it.
  mutable KeptStat<float, LinearFloat> keptSpeed;

 public:
  // The number shown over the entity: a text label in its children and an arc mover.
  const engine::Template* damagePopupPrefab = nullptr;
  // The skills a kind starts with; the kinds turn them into `skills` at server start.
  std::vector<const ScriptableSkill*> skillTemplates;
  // Synchronised collections, in this order.
  SyncListSkill skills{this};
  SyncListBuff buffs{this};
  // Index in `skills` of the skill being cast; -1 when none.
  engine::SyncVar<std::int32_t> currentSkill{this, -1};
  engine::Ref<engine::Transform> _effectMount;
  SyncListItemSlot inventory{this};
  SyncListItemSlot equipment{this};
  engine::SyncVar<std::int64_t> _gold{this, 0};

  engine::Ref<engine::TextLabel> stunnedOverlay;
  // Shown by pets and players for 3 s after LastLevelUp.
  engine::Ref<engine::TextLabel> levelUpOverlay;
  double LastLevelUp = -5;
  // Stunned while now is at most this time.
  double stunTimeEnd = 0;
  bool inSafeZone = false;
  bool inPvpZone = false;
  bool inPvpGuildZone = false;
  bool inOpenPvpZone = false;
  bool inVillage = false;
  bool inFootball = false;
  bool inCTF = false;
  bool inPetArena = false;
  // The rewards are reserved for `rewardOwner` (a player's or a guild's name; none until claimed).
  bool hasRewardOwner = false;
  std::optional<std::string> rewardOwner;
  // Network id of whoever dealt the killing hit.
  std::uint32_t killerNetID = 0;

  // The hit tilt, 20 degrees about x, and no rotation.
  static const engine::Quaternion quaterionDamage;
  static const engine::Quaternion quaterionVirgin;

  // --- Properties ---
  const std::string& state() const { return _state.get(); }
  EntityState stateId() const { return _state.value(); }
  // The entity the target reference resolves to on this side, or none.
  Entity* target() const;
  // currentSkill and skills[index], read from the frame's copies: a casting
  // step asks for them in every frame.
  std::int32_t currentSkillIndex() const {
    FrameCopies();
    return framedCurrentSkill;
  }
  Skill FrameSkill(int index) const;
  void target(Entity* value);
  // At most healthMax; writing clamps to 0..healthMax and refreshes healthPct.
  std::int32_t health() const;
  void health(std::int32_t value);
  std::int32_t mana() const;
  void mana(std::int32_t value);
  std::int64_t gold() const { return _gold.get(); }
  void gold(std::int64_t value);
  bool inPvpArea() const { return inPvpZone || inPvpGuildZone || inOpenPvpZone; }
  // The sprite renderer of the animator's object, found once.
  engine::SpriteRenderer* spritEntityRO();

  // --- Stats (EntityStats.cpp), virtual in this order ---
  // Reads stamina(): a kind whose stamina reads more than the level and the
  // table overrides it, with a sum kept by its own key.
  virtual std::int32_t healthMax() const;
  // Reading it on the server also shows the heal numbers of percentage regeneration buffs.
  virtual std::int32_t healthRecoveryRate();
  virtual std::int32_t manaMax() const;
  virtual std::int32_t damage() const;
  virtual std::int32_t stamina() const;
  virtual std::int32_t strength() const;
  virtual std::int32_t defense() const;
  virtual std::int32_t agility() const;
  virtual float hitChanceCoef() const;
  virtual float dodgeChanceCoef() const;
  virtual float blockChance() const;
  virtual float criticalChance() const;
  virtual float speed() const;
  virtual float scaleSize() const;
  virtual engine::Transform* effectMount() const;
  std::int32_t manaRecoveryRate() const;
  std::int32_t averageStatpoint() const;

  // --- Frame ---
  virtual bool IsWorthUpdating() const;
  // The server state machine's step: the next state (Other keeps a state that
  // has no value of its own as it is).
  virtual EntityState UpdateServer() = 0;
  // When the server state machine next has something to do that no change of
  // the entity brings about (a change of its synchronised state, of its buffs or
  // of who observes it). A headless server leaves out the frames of an entity
  // that nobody owns, standing still, with no target and no cast, until then, until
  // its first buff ends or until it changes. Infinity (here) for a state machine
  // that moves only on such changes; a kind that waits for a time returns it
  // (now, to be stepped in every frame).
  virtual double ServerStateDue() const;
  virtual void UpdateClient() = 0;
  virtual void UpdateOverlays();

  // --- Combat (EntityCombat.cpp) ---
  // Server only. This entity hits `entity` for `amount` raw damage.
  virtual void DealDamageAt(Entity* entity, std::int32_t amount, float stunChance, float stunTime, bool fromDot,
                            bool fromPctDamage);
  // Someone came near or hit this entity; the kinds decide what to do.
  virtual void OnAggro(Entity* entity);
  virtual bool CanAttack(Entity* entity);
  // What the kinds answer to those rules: whether hits damage this entity (a
  // chest is opened instead), whether anything may attack it (not companions nor
  // chests), and whether that player's hit repairs it instead (a guild's own flag).
  virtual bool IsDamageable() const { return true; }
  virtual bool IsAttackable() const { return true; }
  virtual bool IsRepairedBy(const Player&) const { return false; }

  // --- Buffs (EntityCasting.cpp) ---
  // Removes the buffs whose time has run out.
  virtual void CleanupBuffs();
  // Removes every buff of that name, keeping the order of the rest.
  virtual void RemoveBuff(const std::string& name);

  // Server only; the kinds extend it.
  virtual void OnDeath();

  // --- Visibility, revival and timers ---
  void Show();  // server only
  void Hide();  // server only
  bool IsHidden() const;
  void Revive(float healthPercentage);  // server only
  bool IsMoving() const;
  float HealthPercent() const;
  float ManaPercent() const;
  bool InCombatTimer() const;
  bool InPvPTimer() const;
  bool InRespawnTimer() const;
  bool IsLockedByPlayerOwner(const std::string& rewardOwnerName) const;
  float GetRadianWith(engine::Vector2 p) const;
  double GetAngleWith(engine::Vector3 p) const;
  bool HasAnimatorParameterNamed(const std::string& p_Name);  // client only
  void UpdateNameOverlay();
  void OnLevelChanged(std::int32_t oldLevel, std::int32_t newLevel);
  void OnBuffsChanged(engine::SyncOperation op, int index, const Buff& oldSlot, const Buff& newSlot);

  // --- Casting (EntityCasting.cpp) ---
  bool CastCheckSelf(const Skill& skill, bool checkSkillReady);
  bool CastCheckTarget(const Skill& skill);
  bool CastCheckDistance(const Skill& skill, engine::Vector2& destination);
  // Server code; the caller has set currentSkill to the skill's index.
  void StartCastSkill(Skill skill);
  void FinishCastSkill(Skill skill);
  void CancelCastSkill();  // server only
  int GetSkillIndexByName(std::string_view skillName) const;
  int GetBuffIndexByName(std::string_view buffName) const;
  // Replaces the buff of the same name whole, or appends it. Server code.
  void AddOrRefreshBuff(const Buff& buff);
  bool isFreeze() const;
  bool isInsensible() const;
  // The once-a-second ticks: regeneration, and the buffs' per-second effects. Server only.
  void Recover();
  void Dot();

  // --- Inventory and equipment (EntityInventory.cpp) ---
  int InventorySlotsOccupied() const;
  int InventorySlotsFree() const;
  int FirstInventorySpace() const;
  int GetInventoryIndexByName(std::string_view itemName) const;
  std::int32_t InventoryCount(const Item& item) const;
  bool InventoryCanAdd(const Item& item, std::int32_t amount) const;
  // All of `amount` or nothing; server code.
  bool InventoryAdd(const Item& item, std::int32_t amount);
  // All of `amount` or nothing; server code.
  bool InventoryRemove(const Item& item, std::int32_t amount);
  int GetEquipmentIndexByName(std::string_view itemName) const;
  int GetEquippedWeaponIndex() const;
  std::string GetEquippedWeaponCategory() const;
  int GetRandomEquipmentIndex();

  // --- Numbers and hit feedback (EntityFeedback.cpp) ---
  void ShowDamagePopup(std::int32_t amount, DamageType damageType);  // client only
  engine::Routine BlinkSprite(int countBlink, engine::Color blinkColor, std::vector<float> flashAmount, Player* player,
                              float delayBetweenFlash);
  engine::Routine moveSpriteDamage();
  void SetSpriteColor(engine::Color32 color);
  engine::Routine ResetSpriteColor();
  static engine::Vector3 GetPointDamagePopup(engine::Vector3 point0, engine::Vector3 point1, engine::Vector3 point2,
                                             float t);

  // --- Remote call bodies, run on the receiving clients ---
  void RpcForceWarp(engine::Vector2 position);
  void RpcOnDamageReceived(std::int32_t amount, DamageType damageType);
  void RpcSkillCastStarted(const Skill& skill);
  void RpcSkillCastFinished(const Skill& skill);
  void RpcLevelUp();
  void RpcLevelUpSkill();
  void TargetOnDamageReceived(std::int32_t amount, DamageType damageType);

  // Sent by the server: rpcX.Send(entity, ...) to every observer,
  // targetOnDamageReceived.SendTo(entity, connection, amount, kind) to one connection.
  static inline const engine::ClientRpc<&Entity::RpcForceWarp> rpcForceWarp;
  static inline const engine::ClientRpc<&Entity::RpcOnDamageReceived> rpcOnDamageReceived;
  static inline const engine::ClientRpc<&Entity::RpcSkillCastStarted> rpcSkillCastStarted;
  static inline const engine::ClientRpc<&Entity::RpcSkillCastFinished> rpcSkillCastFinished;
  static inline const engine::ClientRpc<&Entity::RpcLevelUp> rpcLevelUp;
  static inline const engine::ClientRpc<&Entity::RpcLevelUpSkill> rpcLevelUpSkill;
  static inline const engine::TargetRpc<&Entity::TargetOnDamageReceived> targetOnDamageReceived;

  // --- Add-on hook examples: they show where add-ons join and do nothing ---
  void Awake_Example() {}
  void OnStartServer_Example() {}
  void Update_Example() {}
  void DealDamageAt_Example(Entity* entity, std::int32_t amount);        // server only
  void OnDamageReceived_Example(std::int32_t amount, DamageType damageType);  // client only
  void OnDeath_Example();                                                // server only

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  // The lines the one-second ticks read (Entity.cpp).
  void PrefetchForInvocation(int step) const override;
  void OnStartServer() override;
  void OnStartClient() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

  // The network time of the entity's world.
  double Now() const;
  // The maxima as the entity's own state gives them, worked out anew: what a
  // kind's own kept maxima add to.
  std::int32_t BaseHealthMax() const;
  std::int32_t BaseManaMax() const;

 private:
  // What a player wears in equipment slot 17, which feeds the block roll and the
  // critical term; none for other kinds or an empty slot.
  const ItemSlot* WornInBlockSlot() const;
  // The block chance of that item against an attacker of that level; 0 without one.
  float EquipmentBlockTerm(int againstLevel) const;
  void OnDamageReceived(std::int32_t amount, DamageType damageType);
  void OnLevelUpShown();
  void ShowZonePopup(std::string_view message) const;
  void FaceMovementOrTarget();
  engine::Transform& frameTransform() const;
  void OnStateChanged(const std::string& oldState, const std::string& newState);
  // Asked in every frame and every tick: answered by the kind, without a cast
  // or a field of its own to read.
  virtual bool IsPlayer() const { return false; }
  // Server: a wake-up that cleans the buffs up at `end` (or at once when it is
  // past), unless an earlier one is due. The frame cleans them only while someone
  // observes the entity; this ends them for every entity at no cost per frame.
  void CleanupBuffsAt(double end);
  // After the frame on the server: leaves the frames out while nothing is due
  // (see ServerStateDue) and the frame itself changed nothing.
  void RestUntilDue(const engine::NetworkIdentity& identity, std::uint64_t changesBefore);
  // Takes the frame's copies again when the state has changed since.
  void FrameCopies() const;

  engine::Ref<engine::SpriteRenderer> spriteEntity;
  // The buff list's version when the scale was last worked out.
  mutable std::uint64_t buffScaleVersion = std::numeric_limits<std::uint64_t>::max();
  // When the buff wake-up is due; infinity when none is.
  double nextBuffCleanup = std::numeric_limits<double>::infinity();
  // The handle of the target found last (see above), checked once something has left.
  mutable engine::Ref<Entity> targetFound;
  // Built on first use; never rebuilt.
  std::optional<std::unordered_map<std::string, engine::AnimatorParameter>> m_AnimatorParameterCache;
};

}  // namespace kv
