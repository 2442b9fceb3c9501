#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Message.h"

#include "core/entity/Entity.h"
#include "core/items/ItemSlot.h"
#include "core/items/ScriptableItemAndAmount.h"
#include "core/network/SyncLists.h"
#include "net/NullableString.h"
#include "player/AnimationDisableGob.h"
#include "player/AnimatorPlaces.h"
#include "player/EquipmentInfo.h"
#include "player/ExperienceType.h"
#include "player/hotbars/SkillbarEntry.h"
#include "player/PlayerSyncToOwner.h"
#include "player/dragdrop/CraftingState.h"
#include "player/remote/CallRules.h"
#include "player/visuals/OverlayInputs.h"
#include "social/Guild.h"
#include "social/Party.h"

namespace engine {
class Camera;
class NetworkIdentity;
class SceneObject;
class TextLabel;
class Transform;
class World;
}  // namespace engine

namespace kv {

class BuffSkill;
class Chest;
struct GameServerSlot;
class ItemDrop;
class Monster;
class Mount;
class NetworkNavMeshAgentRubberbanding2D;
class OnlinePlayers;
class Pet;
struct ItemAuctionHouse;
struct ScoreLeaderBoard;
struct ShopAttribute;
struct ShopComponents;
enum class TradeStatus : std::uint8_t;

// The character of a connected player: its synchronised state (bits 12 to 39
// after the entity's, and its three collections after the entity's four), its
// owner-only companion PlayerSyncToOwner, the registry of online players it
// joins, its add-on hooks and its 141 remote calls; its stats and experience,
// skill learning and training, kills, PvP and death. Its server state machine
// belongs to the game server (GameServer): without one its server step is
// "IDLE". Its input and visuals come with their own code.
class Player : public Entity {
  engine::SyncVarLevel<Player, Entity> syncVarLevel{this};

 public:
  Player();

  // --- Synchronised state, dirty bits 12 to 39 in this order ---
  engine::SyncVar<std::uint8_t> m_Grade{this, 0};
  engine::SyncVar<std::uint8_t> m_AdminLevel{this, 0};
  engine::SyncVar<bool> m_IsWriting{this, false};
  engine::SyncVar<bool> m_IsAFK{this, false};
  engine::SyncVar<std::uint16_t> honor{this, 0};
  engine::SyncVar<engine::NullableString> currentTitle{this};
  // "Warrior", "Rogue" or "Mage".
  engine::SyncVar<engine::NullableString> className{this};
  engine::SyncVar<std::int32_t> strengthBase{this, 0};
  engine::SyncVar<std::int32_t> intelligenceBase{this, 0};
  engine::SyncVar<std::int32_t> defenseBase{this, 0};
  engine::SyncVar<std::int32_t> agilityBase{this, 0};
  engine::SyncVar<std::int32_t> staminaBase{this, 0};
  engine::SyncVar<std::int64_t> _experience{this, 0};
  engine::SyncVar<std::int64_t> skillExperience{this, 0};
  engine::SyncVar<ItemSlot> trash{this};
  engine::SyncVar<engine::NullableString> tradeRequestFrom{this};
  // Free (0) until a trade begins.
  engine::SyncVar<TradeStatus> tradeStatus{this, TradeStatus{}};
  engine::SyncVar<std::int64_t> tradeOfferGold{this, 0};
  engine::SyncVar<double> craftingTimeEnd{this, 0.0};
  engine::SyncVar<std::int64_t> coins{this, 0};
  engine::SyncVar<engine::NullableString> guildInviteFrom{this};
  engine::SyncVar<Guild> guild{this};
  engine::SyncVar<Party> party{this};
  engine::SyncVar<engine::NullableString> partyInviteFrom{this};
  engine::SyncVar<engine::NetworkObjectRef> _activePet{this};
  engine::SyncVar<engine::NetworkObjectRef> _activeMount{this};
  engine::SyncVar<double> nextRiskyActionTime{this, 0.0};
  engine::SyncVar<engine::NetworkObjectRef> _nextTarget{this};

  // Synchronised collections, after the entity's.
  engine::SyncList<std::string> shopServices{this};
  // Cooldown end (network time) by cooldown category.
  SyncDictionaryIntDouble itemCooldowns{this};
  // Inventory indices offered in a trade.
  engine::SyncList<std::int32_t> tradeOfferItems{this};

  // The level-up effect object.
  engine::Ref<AnimationDisableGob> levelUpAnim;
  const engine::AudioClip* levelUpSound = nullptr;
  // The equipment slots: "Weapon", "Head", "Chest", "Legs", "Shield", "Hands",
  // "Feet", "Body" unless the template says otherwise.
  std::vector<EquipmentInfo> equipmentInfo;
  // The account the character belongs to.
  std::string account;
  // The slots of a new character's inventory and pet bag, and what it starts with.
  std::int32_t inventorySize = 30;
  std::int32_t inventoryPetSize = 60;
  std::vector<ScriptableItemAndAmount> defaultItems;
  // Peace statuses: buffs of these definitions.
  const BuffSkill* peaceTonic = nullptr;
  const BuffSkill* peaceTonicSuper = nullptr;
  const BuffSkill* peaceRespawn = nullptr;
  // One-shot requests waiting for the server state machine ("Respawn", "CancelAction").
  std::set<std::string> cmdEvents;
  // Reach for talking, looting and opening.
  float interactionRange = 1;
  // The owner-only component on the same object (found there when the template does not name it).
  engine::Ref<PlayerSyncToOwner> m_PlayerSyncToOwner;
  // The inventory index in each crafting ingredient slot, -1 for an empty one.
  std::vector<std::int32_t> craftingIndices;
  // A craft was asked for; the server state machine takes it (EventCraftingStarted).
  bool craftingRequested = false;
  // Quests at once.
  std::int32_t activeQuestLimit = 10;
  // Friend and ignore list limits.
  std::int32_t m_MaxFriendsNb = 32;
  std::int32_t m_MaxIgnoreNb = 100;
  // Seconds before the next risky action after a party or a guild invitation.
  float partyInviteWaitSeconds = 3;
  float guildInviteWaitSeconds = 3;

  // Attribute points gained per level.
  static inline int AttributesSpendablePerLevel = 1;

  // --- Stats, attributes and experience (PlayerStats.cpp, PlayerExperience.cpp) ---
  std::int32_t healthMax() const override;
  std::int32_t manaMax() const override;
  std::int32_t damage() const override;
  std::int32_t stamina() const override;
  std::int32_t strength() const override;
  std::int32_t defense() const override;
  std::int32_t agility() const override;
  float hitChanceCoef() const override;
  float dodgeChanceCoef() const override;
  float blockChance() const override;
  float criticalChance() const override;
  // The ridden mount's while it lives.
  float speed() const override;
  // The factor of a trained skill: 1 + 0.03 per training level.
  float bonusSkill(ExperienceType type) const;
  // Attribute points not spent yet; below 0 after levels lost.
  int AttributesSpendable() const;

  // The highest character level, and of every trained skill.
  std::int32_t maxLevel = 1;
  // Experience lost on death, as a share of experienceMax.
  float deathExperienceLossPercent = 0.05f;
  std::int64_t experience() const { return _experience; }
  // Server. Levels up while the experience reaches experienceMax (below
  // maxLevel), levels down while it is below 0 (above level 1).
  void experience(std::int64_t value);
  // Experience a level needs: 1.1^level * 100 in single precision, truncated.
  static std::int64_t ExperienceMax(int level);
  std::int64_t experienceMax() const { return ExperienceMax(level); }
  // A member's part of a kill's experience `total` shared by `memberCount`, with
  // a bonus of `bonusPercentagePerMember` of it for each other member.
  static std::int64_t CalculatePartyExperienceShare(std::int64_t total, int memberCount, float bonusPercentagePerMember,
                                                    int memberLevel, int killedLevel, int maxLevelDifference,
                                                    int lvlDiffStop);
  // `reward` raised for a stronger victim and lowered for a weaker one, by
  // 1 / maxLevelDifference per level; 1 beyond lvlDiffStop levels either way.
  static std::int64_t BalanceExpReward(std::int64_t reward, int attackerLevel, int victimLevel, int maxLevelDifference,
                                       int lvlDiffStop);
  float ExperiencePercent() const;
  float SeasonExperiencePercent() const;
  int SeasonLevel() const;
  bool isWarrior() const;
  bool isRogue() const;
  bool isMage() const;

  // --- Skill learning and training (PlayerSkills.cpp) ---
  // The class skill lists: raising one of these skills costs a talent point.
  std::vector<const ScriptableSkill*> skillTemplatesWarrior;
  std::vector<const ScriptableSkill*> skillTemplatesRogue;
  std::vector<const ScriptableSkill*> skillTemplatesMage;
  // Base table of the training requirement; entry skillTrainingLevelDiff is read,
  // and a template with fewer entries is refused when it loads.
  std::vector<std::int32_t> experiencesMax = std::vector<std::int32_t>(kExperiencesMaxEntries, 1000);
  static inline std::int8_t skillTrainingLevelDiff = 30;
  static constexpr std::size_t kExperiencesMaxEntries = 31;

  bool HasLearnedSkill(const std::string& skillName) const;
  bool HasLearnedSkillWithLevel(const std::string& skillName, int skillLevel) const;
  bool IsSkillClass(const Skill& skill) const;
  bool CanUpgradeSkill(const Skill& skill) const;
  // Server; out of state, out of range or against the rules it does nothing.
  void UpgradeSkill(int skillIndex);
  bool CanLeanSkill(const Skill& skill) const;
  // Server; out of state, out of range or against the rules it does nothing.
  void LeanSkill(int skillIndex);
  std::int64_t GetSkillExperienceMax(ExperienceType type) const;
  // What one kill gives the training of `type`.
  std::int64_t GetSkillExperienceByKill(ExperienceType type) const;
  // Server. Refused with "Max skill lvl" once the training level reaches a
  // quarter of the character level.
  void AddSkillExperience(ExperienceType type, std::int64_t value);
  float SkillExperiencePercent(ExperienceType type) const;

  // --- Combat, kills, PvP and death (PlayerCombat.cpp, PlayerPvp.cpp) ---
  // Statuses: buffs of these definitions.
  const BuffSkill* offenderBuff = nullptr;
  const BuffSkill* murdererBuff = nullptr;
  const BuffSkill* pvpBuff = nullptr;
  const BuffSkill* petLooterBuff = nullptr;
  // The body left behind on death.
  const engine::Template* corpsePrefab = nullptr;

  void DealDamageAt(Entity* entity, std::int32_t amount, float stunChance, float stunTime, bool fromDot,
                    bool fromPctDamage) override;
  // Server, after every hit: the kill rewards and the PvP statuses.
  void OnDamageDealtToMonster(Monster& monster);
  void OnDamageDealtToPlayer(Player& victim);
  void OnDamageDealtToPet(Pet& victim);
  // Server: the party members whose clients observe this player, its own included.
  std::vector<Player*> GetPartyMembersInProximity() const;
  // Server: a fight in the territory of the target's guild or of one's own.
  bool isLegitPvp(const Player& playerTarget) const;
  void StartMurderer();
  void StartOffender();
  void StartPeaceRespawn();
  void StartPvp();
  void OnAggro(Entity* entity) override;
  void OnDeath() override;
  bool CanAttack(Entity* entity) override;
  bool IsMurderer() const;
  bool IsOffender() const;
  bool IsPvpOn() const;
  bool IsPetLooter() const;
  // Server: a kill counts for the quests in progress (events/PlayerQuests.cpp).
  void QuestsOnKilled(Entity& victim);

  // The pet and mount the synchronised references resolve to on this side, or none.
  Pet* activePet() const;
  Mount* activeMount() const;
  // Riding a mount that lives.
  bool IsMounted() const;
  // The guild record names a guild.
  bool InGuild() const;
  // All three peace definitions are set and a buff of one of them is active.
  bool IsPeaceDefense() const;
  // Both tonic definitions are set and a buff of one of them is active.
  bool IsPeaceAttack() const;
  // The target queued for after the current cast, or none.
  Entity* nextTarget() const;
  void nextTarget(Entity* value);
  // Asks the server state machine to cancel the current action.
  void AddCancelAction();
  // Server only: the online player named by tradeRequestFrom, or none.
  Player* FindPlayerFromTradeInvitation() const;

  // --- The owner-only state, through PlayerSyncToOwner (raises MissingReference without it) ---
  SyncListTitle& inventoryTitle() const;
  SyncListEmojie& emojieList() const;
  SyncListItemSlot& inventoryPet() const;
  SyncListItemSlot& inventoryBank() const;
  SyncListItemSeasonSlot& seasonLoots() const;
  SyncListQuest& quests() const;
  SyncListSkillExperiences& skillExperienceList() const;
  SyncListSkillLevel& skillLevelList() const;
  SyncListItemDelivery& itemDelivery() const;
  SyncListFriends& friendList() const;
  std::int32_t inventoryBankSize() const;
  void inventoryBankSize(std::int32_t value);
  std::int32_t experienceSeason() const;
  void experienceSeason(std::int32_t value);
  std::uint32_t nextTimeDailyPetArena() const;
  void nextTimeDailyPetArena(std::uint32_t value);
  std::uint32_t nextTimeDailyFootball() const;
  void nextTimeDailyFootball(std::uint32_t value);
  std::uint32_t nextTimeDailyCTF() const;
  void nextTimeDailyCTF(std::uint32_t value);
  std::uint32_t nextTimeDailyReward() const;
  void nextTimeDailyReward(std::uint32_t value);
  bool preniumSeason() const;
  void preniumSeason(bool value);
  std::int8_t skillExperienceIndex() const;
  void skillExperienceIndex(std::int8_t value);
  const engine::NullableString& inGuildTerritory() const;
  void inGuildTerritory(const engine::NullableString& value);
  std::int32_t talentPoint() const;
  void talentPoint(std::int32_t value);

  // The players online in this player's world, by name.
  OnlinePlayers& onlinePlayers() const;

  // --- Corpse loot, the bank, the pet bag and ground items (inventory/) ---
  // Reach for picking drops up, and the layers they lie on (set at start).
  float pickupRange = 4.0f;
  std::int32_t itemMask = 0;
  // The drop to pick up when a walk ends.
  engine::Ref<ItemDrop> targetItem;
  // Declared for the ground items' controls; nothing reads it.
  engine::KeyCode pickupKey = engine::KeyCode::F;

  // The bank holds items exactly as they are; whole slots move in and out.
  bool InventoryBankCanAdd(const Item& item, std::int32_t amount) const;
  bool InventoryBankAdd(const Item& item, std::int32_t amount);
  void BankToInventory(std::int32_t index);
  void SwapItemInventoryBank(std::int32_t fromIndex, std::int32_t toIndex);
  bool MergeItemsBank(std::int32_t fromIndex, std::int32_t toIndex);
  // The inventory's first sort stage over the bank.
  void SortInventoryBankBasic();
  int GetBankIndexByName(std::string_view itemName) const;

  // The pet bag: one pet per slot, never stacked.
  bool InventoryPetCanAdd(const Item& item, std::int32_t amount) const;
  bool InventoryPetAdd(const Item& item, std::int32_t amount);
  std::int32_t InventoryPetCount(const Item& item) const;
  int InventorTotalPet() const;
  bool AlreadyHasPetName(const std::string& name) const;
  void SortInventoryPetBasic();
  void SwapItemInventoryPet(std::int32_t fromIndex, std::int32_t toIndex);
  // An active pet that may go back now: both player and pet idle or moving.
  bool CanUnsummonPet() const;
  void PetUnsummon();  // server

  // Ground items: the item layers, the pick-up request of the nearest drop or of one.
  void Start_ItemDrop();
  bool PointIsNotEmpty(engine::Vector2 position, float radius) const;
  void ItemPickup();
  void SetTargetItem(ItemDrop* item);

  // --- Movement, input, targeting and skill use (player/input) ---
  engine::Ref<NetworkNavMeshAgentRubberbanding2D> rubberbanding;
  // The local player's camera, through which a click finds the ground.
  engine::Ref<engine::Camera> cam;
  engine::KeyCode targetNearestKey = engine::KeyCode::Tab;
  engine::KeyCode cancelActionKey = engine::KeyCode::Escape;
  // A click passes through the own character.
  bool localPlayerClickThrough = true;
  // The share of a skill's cast range at which an approach stops.
  float attackToMoveRangeRatio = 0.8f;
  // The skill to use once the target is in range, and the one asked for during a cast; -1 for none.
  std::int32_t useSkillWhenCloser = -1;
  std::int32_t pendingSkill = -1;
  engine::Vector2 pendingDestination;
  bool pendingDestinationValid = false;
  engine::Vector3 pendingVelocity;
  bool pendingVelocityValid = false;
  // The state seen at the previous client step; none before the first.
  std::optional<std::string> stateCache;
  // The target marker's template and its single instance.
  const engine::Template* indicatorPrefab = nullptr;
  engine::Ref<engine::SceneObject> indicator;

  // The marker on `parent` (made when there is none), or on the ground at `pos`.
  void SetIndicatorViaParent(engine::Transform& parent);
  void SetIndicatorViaPosition(engine::Vector2 pos);
  // A marker left on the ground goes.
  void ClearIndicatorIfNoParent();

  // Client only. A skill asked for during a cast waits for its end; one out of
  // range is walked to first.
  void TryUseSkill(int skillIndex, bool ignoreState = false);
  void OnSkillCastFinished(const Skill& skill);
  void SelectionHandling();
  void WASDHandling();
  void TargetNearest();

  // --- Hot bars (player/hotbars), kept per character in the stored preferences ---
  std::vector<SkillbarEntry> skillbar = SkillbarEntry::Defaults();
  std::vector<std::string> itembar = std::vector<std::string>(2);
  // The slot, or none with a warning for an index from a slot name or a template.
  SkillbarEntry* SkillbarSlot(int index);
  void LoadSkillbar();
  void LoadItembar();
  void SaveSkillbar();
  void SaveItembar();

  // --- Scenery in front of the local player turns see-through (player/presentation/) ---
  // The mask of the "TransparencyObject" layer; 0 until first needed.
  static inline std::int32_t layerTransparencyObject = 0;
  static constexpr int kTransparencyOverlapSize = 150;
  // Every 0.3 s while this is the local player: the scenery within 8 of it checks itself.
  engine::Routine UpdateTransparencyObjects();

  // --- What the server state machine tests (no side effects unless stated) ---
  bool EventDied() const;
  bool EventTargetDisappeared() const;
  bool EventTargetDied() const;
  bool EventSkillRequest() const;
  bool EventSkillFinished() const;
  // A requested skill whose cast time runs: only that skill may end the cast.
  bool CastRunning() const;
  bool EventMoveStart() const;
  bool EventMoveEnd() const;
  bool EventTradeStarted() const;
  bool EventTradeDone() const;
  // Reading it clears craftingRequested.
  bool EventCraftingStarted();
  bool EventCraftingDone() const;
  bool EventStunned() const;
  // Reading it takes the request out of cmdEvents.
  bool EventRespawn();
  bool EventCancelAction();
  // The opening rules: a chest that is still closed (PlayerChests.cpp).
  bool CanOpenChest(const Chest* chest) const;
  // Opens the chest for this player when the rules allow it: the chest dies, by
  // this player's hand (server).
  void OpenChest(Chest* chest);

  EntityState UpdateServer() override;
  void UpdateClient() override;

  // --- Add-on hook examples: they show where add-ons join and do nothing ---
  void Awake_Example() {}
  void OnStartLocalPlayer_Example() {}
  void OnStartServer_Example() {}
  void Start_Example() {}
  void UpdateClient_Example() {}
  void LateUpdate_Example() {}
  void OnDestroy_Example() {}
  void DealDamageAt_Example(Entity* entity, std::int32_t amount);  // server only
  void OnDeath_Example();                                          // server only
  void OnSelect_Example(Entity* entity);                           // client only
  void OnLevelUp_Example();                                        // server only
  void OnDragAndDrop_InventorySlot_ExampleSlot(std::vector<std::int32_t> /*slotIndices*/) {}
  void OnDragAndClear_ExampleSlot(std::int32_t /*slotIndex*/) {}

  // --- Overlays, paper doll and equipment visuals (player/visuals/) ---
  engine::Ref<engine::TextLabel> guildOverlay;
  std::string guildOverlayPrefix = "[";
  std::string guildOverlaySuffix = "]";
  engine::Color nameOverlayDefaultColor = engine::Color::white();
  engine::Color nameOverlayGrade1 = engine::Color::white();
  engine::Color nameOverlayGuild = engine::Color::white();
  engine::Color nameOverlayMurdererColor = engine::Color::red();
  engine::Color nameOverlayPartyColor{0.341f, 0.965f, 0.702f, 1};
  engine::Ref<engine::SceneObject> m_IsWritingIndicator;
  engine::Ref<engine::SceneObject> m_IsAFKIndicator;
  // Indexed by an equipped item's particuleVisual.
  std::vector<engine::Ref<engine::SceneObject>> particuleVisuals;
  bool cachePvpOn = false;
  bool cachePeaceOn = false;
  bool adminHideCache = false;

  void UpdateOverlays() override;
  void RefreshLocation(int index);
  void OnEquipmentChanged(engine::SyncOperation op, int index, const ItemSlot& oldSlot, const ItemSlot& newSlot);
  bool ShouldHideHair() const;
  bool ShouldHideHead() const;
  bool ShouldHideChest() const;
  bool ShouldHideWeapon() const;
  bool ShouldHideShield() const;
  void CheckParticuleVisuals();
  // Client start: every layer drawn once, then redrawn on each equipment change.
  void StartPaperDoll();

  // --- Drag-and-drop routing (player/dragdrop/) ---
  CraftingState craftingState = CraftingState::None;
  // Held, an inventory drop onto another item does not swap.
  std::vector<engine::KeyCode> inventorySplitKeys{engine::KeyCode::LeftShift, engine::KeyCode::RightShift};

  void OnDragAndDrop_InventorySlot_InventorySlot(std::vector<std::int32_t> slotIndices);
  void OnDragAndDrop_InventorySlot_TrashSlot(std::vector<std::int32_t> slotIndices);
  void OnDragAndDrop_TrashSlot_InventorySlot(std::vector<std::int32_t> slotIndices);
  void OnDragAndDrop_InventorySlot_EquipmentSlot(std::vector<std::int32_t> slotIndices);
  void OnDragAndDrop_EquipmentSlot_InventorySlot(std::vector<std::int32_t> slotIndices);
  void OnDragAndDrop_InventorySlot_SkillbarSlot(std::vector<std::int32_t> slotIndices);
  void OnDragAndDrop_EquipmentSlot_SkillbarSlot(std::vector<std::int32_t> slotIndices);
  void OnDragAndDrop_SkillsSlot_SkillbarSlot(std::vector<std::int32_t> slotIndices);
  void OnDragAndDrop_SkillbarSlot_SkillbarSlot(std::vector<std::int32_t> slotIndices);
  void OnDragAndDrop_InventorySlot_TradingSlot(std::vector<std::int32_t> slotIndices);
  void OnDragAndDrop_InventorySlot_NpcSellSlot(std::vector<std::int32_t> slotIndices);
  void OnDragAndDrop_InventorySlot_CraftingIngredientSlot(std::vector<std::int32_t> slotIndices);
  void OnDragAndDrop_CraftingIngredientSlot_CraftingIngredientSlot(std::vector<std::int32_t> slotIndices);
  void OnDragAndClear_SkillbarSlot(std::int32_t slotIndex);
  void OnDragAndClear_TradingSlot(std::int32_t slotIndex);
  void OnDragAndClear_NpcSellSlot(std::int32_t slotIndex);
  void OnDragAndClear_CraftingIngredientSlot(std::int32_t slotIndex);
  void OnDragAndClear_InventorySlot(std::int32_t slotIndex);
  void OnDragAndClear_EquipmentSlot(std::int32_t slotIndex);
  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

  // --- Pop-ups, sounds and ambience (player/feedback/) ---
  const engine::AudioClip* lootSound = nullptr;
  const engine::AudioClip* trumpetSound = nullptr;
  const engine::AudioClip* hohochristmas = nullptr;
  // The player's own light: on while the ambient light is dark.
  engine::Ref<engine::SceneObject> LightPlayer;
  // The root of the sprite layers: moved onto a mount's seat while riding.
  engine::Ref<engine::Transform> playerSprites;

  // Any player object will do: the client's pop-up windows are shared.
  void ShowSoftPopup(std::uint8_t red, std::uint8_t green, std::uint8_t blue, const std::string& message) const;
  void ShowTerritoryPopup(std::uint8_t red, std::uint8_t green, std::uint8_t blue, const std::string& message) const;
  // Server helpers over the online players.
  static void SendSoftPopupToEveryOne(engine::World& world, const std::string& message, bool withTrumpet);
  static int NbPlayerMoreThanLevel(engine::World& world, int level);
  static int RandomPlayerLevelInGame(engine::World& world);
  static int RandomPlayerLevelInVillage(engine::World& world);
  // --- Inventory, equipment and item use (inventory/): the commands' server work ---
  // The states in which inventory commands run: "IDLE", "MOVING", "CASTING", "MOVING_AND_CASTING".
  bool InventoryOperationsAllowed() const;
  // Server: exchange two inventory slots / move what fits of one stack onto
  // another that it stacks with (true when a unit moved); nothing for indices
  // out of range or equal. No state test.
  void SwapItemInventory(int fromIndex, int toIndex);
  bool MergeItems(int fromIndex, int toIndex);
  // Compacts, orders by NameSortHash within each definition class and merges.
  void SortInventoryBasic();
  // The occupied inventory slots whose item has that name: their amounts / the first (an empty slot without one).
  int GetItemAmountInInventory(const std::string& p_ItemName) const;
  ItemSlot GetItemSlotInInventory(const std::string& p_ItemName) const;
  // Server: equips the inventory slot's item (binding it), or takes the equipped
  // item off into an empty inventory slot.
  void SwapInventoryEquip(int inventoryIndex, int equipmentIndex);
  // Server: tops the equipped stack up from the inventory stack.
  void MergeInventoryEquip(int inventoryIndex, int equipmentIndex);
  // Server: dyes the last occupied equipment slot of the category; false when there is none.
  bool DyeItem(const std::string& category, engine::Color color);
  void DyeItemIndex(int index, engine::Color color);
  // Seconds left of the category's item cooldown; 0 when none runs.
  float GetItemCooldown(const std::string& cooldownCategory) const;
  // Server: the category cools down for `cooldown` seconds from now, whatever ran before.
  void SetItemCooldown(const std::string& cooldownCategory, float cooldown);

  // --- Remote calls: the bodies, in the order of the call table ---
  // Commands, run on the server for the owning client.
  void CmdDropItemFromInventory(std::int32_t index);
  void CmdDropItemFromEquipment(std::int32_t index);
  void CmdItemPickup(engine::SceneObject* _item);
  void CmdMsgDeleteItems();
  void CmdRespawn();
  void CmdCancelAction();
  void CmdIncreaseStrength();
  void CmdIncreaseIntelligence();
  void CmdIncreaseDefense();
  void CmdIncreaseStamina();
  void CmdIncreaseAgility();
  void CmdTakeLootGold();
  void CmdTakeLootItem(std::int32_t index);
  void CmdSwapInventoryTrash(std::int32_t inventoryIndex);
  void CmdSwapTrashInventory(std::int32_t inventoryIndex);
  void CmdSwapInventoryInventory(std::int32_t fromIndex, std::int32_t toIndex);
  void CmdInventorySplit(std::int32_t fromIndex, std::int32_t toIndex, std::int32_t number);
  void CmdInventoryMerge(std::int32_t fromIndex, std::int32_t toIndex);
  void CmdUnequip(std::int32_t index);
  void CmdUseInventoryItem(std::int32_t index);
  void CmdRemoveFromInventoryPet(std::int32_t index);
  void CmdUseInventoryPetItem(std::int32_t index);
  void CmdEquipmentEnchant(std::int32_t equipmentInventoryIndex, std::int32_t runeIndex);
  void CmdSwapInventoryEquip(std::int32_t inventoryIndex, std::int32_t equipmentIndex);
  // The inventory index comes first on the wire.
  void CmdMergeInventoryEquip(std::int32_t inventoryIndex, std::int32_t equipmentIndex);
  void CmdMergeEquipInventory(std::int32_t equipmentIndex, std::int32_t inventoryIndex);
  void CmdUseSkill(std::int32_t skillIndex, engine::Vector2 direction);
  void CmdUpgradeSkill(std::int32_t skillIndex);
  void CmdLearnSkill(std::int32_t skillIndex);
  void CmdAbandonQuest(std::int32_t npcQuestIndex);
  void CmdAcceptQuest(std::int32_t npcQuestIndex);
  void CmdCompleteQuest(std::int32_t npcQuestIndex);
  void CmdNpcBuyItem(std::int32_t index, std::int32_t amount);
  void CmdNpcSellItem(std::int32_t index, std::int32_t amount);
  void CmdNpcTeleport();
  void CmdNpcTeleportDungeon();
  void CmdNpcTeleportArenaPet();
  void CmdNpcTeleportFootball();
  void CmdNpcTeleportCaptureTheFlag();
  void CmdTradeRequestSend(const std::string& otherName);
  void CmdTradeRequestAccept();
  void CmdTradeRequestDecline();
  void CmdTradeCancel();
  void CmdTradeOfferLock();
  void CmdTradeOfferGold(std::int64_t amount);
  void CmdTradeOfferItem(std::int32_t inventoryIndex, std::int32_t offerIndex);
  void CmdUntradeItem(std::int32_t offerIndex);
  void CmdTradeOfferItemInvenotry(std::int32_t inventoryIndex);
  void CmdTradeOfferItemClear(std::int32_t offerIndex);
  void CmdTradeOfferAccept();
  void CmdInventorySlotToCraftingIngredientSlot(std::int32_t inventoryIndex);
  void CmdClearCraftingIngredientSlot(std::int32_t craftingIndex);
  void CmdCraft(const std::string& recipeName, const std::vector<std::int32_t>& indices);
  void CmdDestroyItem(const std::vector<std::int32_t>& indices);
  void CmdEquipmentUpgrade(const std::vector<std::int32_t>& indices);
  void CmdEnterCoupon(const std::string& coupon);
  void CmdUnlockItem(std::int32_t categoryIndex, std::int32_t itemIndex);
  void CmdGuildInvite(const std::string& playername);
  void CmdGuildInviteAccept();
  void CmdGuildInviteDecline();
  void CmdGuildKick(const std::string& memberName);
  void CmdGuildPromote(const std::string& memberName);
  void CmdGuildDemote(const std::string& memberName);
  void CmdSetGuildNotice(const std::string& notice);
  void CmdTerminateGuild();
  void CmdCreateGuild(const std::string& guildName);
  void CmdLeaveGuild();
  void CmdPartyInvite(const std::string& otherName);
  void CmdPartyInviteAccept();
  void CmdPartyInviteDecline();
  void CmdPartyKick(const std::string& member);
  void CmdPartyLeave();
  void CmdPartySureLeave();
  void CmdPartyDismiss();
  void CmdPartySetExperienceShare(bool value);
  void CmdPartySetGoldShare(bool value);
  void CmdPetUnsummon();
  void CmdNpcReviveSummonable(std::int32_t index);
  void CmdSetTarget(engine::NetworkIdentity* ni);
  void CmdSetLookDirection(engine::Vector2 newLookDirection);
  void CmdChestOpen(engine::NetworkIdentity* ni);
  void CmdInteractWithInteractable(engine::NetworkIdentity* ni);
  void CmdGetFlag(engine::NetworkIdentity* ni);
  void CmdIsWriting();
  void CmdEndWriting();
  void CmdSortInventoryPet();
  void CmdSortInventory();
  void CmdRenamePet(std::int32_t index, const std::string& name);
  void CmdBankToInventory(std::int32_t index);
  void CmdDeliveryToInventory(std::int32_t index);
  void CmdInventoryToBank(std::int32_t index);
  void CmdSortInventoryBank();
  void CmdReceiptFromTransaction(const std::string& receipt);
  void CmdPurchaseItem(const std::string& name);
  void CmdCollectSeasonLoot(std::int32_t rank, bool prenium);
  void CmdUpdateLeaderBoard();
  void CmdUpdateLeaderBoardGuild();
  void CmdUpdateLeaderBoardLevel();
  void CmdPlayerInit();
  void CmdUpdateHairDress(std::int32_t bodyIndex, std::int32_t beardIndex, std::int32_t hairIndex);
  void CmdOpenPvp(bool isOn);
  void CmdSwitchSkillTraining(std::int8_t indexSkill);
  void CmdUnbindItem(std::int32_t indexItem);
  void CmdSetTitle(const std::string& text);
  void CmdDailyReward();
  void CmdAddItemToAuctionHouse(std::int32_t index, std::uint32_t price);
  void CmdCalculateTaxToSellToAuctionHouse(std::int32_t index, std::uint32_t price);
  void CmdAuctionHouseItems();
  void CmdBuyItemAuctionHouse(std::uint32_t id);
  void CmdAddFriend(const std::string& playername);
  void CmdAddIgnore(const std::string& playername);
  void CmdRemoveFriend(const std::string& playername);
  void CmdLaunchEmojie(std::uint16_t id);
  void CmdSkipTutorial();
  void CmdSwitchPetColor(std::int32_t petIndex);
  void CmdSwitchMountColor(std::int32_t indexMount);
  // Run on every observer.
  void RpcUsedItem(const Item& item);
  void RpcSetLookDirection(engine::Vector2 newLookDirection);
  void RpcUseEmojie(std::uint16_t id);
  // Run on the owning client.
  void TargetCraftingSuccess();
  void TargetCraftingFailed();
  void TargetSoftPopup(std::uint8_t red, std::uint8_t green, std::uint8_t blue, const std::string& message);
  void TargetTerritoryPopup(std::uint8_t red, std::uint8_t green, std::uint8_t blue, const std::string& message);
  void TargetSoftPopupWithTrumpet(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                  const std::string& message);
  void TargetLootSound();
  void TargethohohoSound();
  void TargetCoinsSound();
  void TargetAddGlobalMessage(const std::string& sender, const std::string& message, bool isPatreon,
                              std::int32_t channel, std::uint8_t adminLevel);
  void TargetAddGlobalMessageInfo(const std::string& sender, const std::string& message);
  void TargetTriggerRatePopup();
  void TargetLootBoxOpen(const Item& chest, const Item& item, std::int32_t convertBlueCoin);
  void TargetUpdateLeaderBoard(const std::vector<ScoreLeaderBoard>& scoreLeaderBoards, bool forGuild, bool forLevel);
  void TargetSetNightMode(bool nightMode, double timeToNext, double timeLast);
  void TargetSetPurchase(const std::vector<ShopAttribute>& shopAttributes, std::uint8_t sold);
  void TargetSetShopComponents(const std::vector<ShopComponents>& shopComponents, double timerPromo);
  void TargetSetAmbiantLight(std::uint8_t nb, bool first);
  void TargetDailyRewardLoot(const std::string& nameItem, std::int32_t count);
  void TargetShowWindowSellToAuctionHouse(std::int32_t index, std::uint32_t price, std::uint32_t priceWithTax);
  void TargetAddAuctionHouseItems(const std::vector<ItemAuctionHouse>& itemsAuctionHouse);
  void TargetCleanAuctionHouseItems();
  void TargetWelcomeBack();

 private:
  template <auto Body, class... Rules>
  using Command = engine::Command<Body, Rules...>;
  template <auto Body, class... Rules>
  using ClientRpc = engine::ClientRpc<Body, Rules...>;
  template <auto Body, class... Rules>
  using TargetRpc = engine::TargetRpc<Body, Rules...>;
  using Any = call_rules::AnyValue;
  using Inventory = call_rules::InventoryIndex;
  using Equipment = call_rules::EquipmentIndex;
  using Text = call_rules::ShortText;

  bool IsPlayer() const final { return true; }

 public:
  // --- The descriptors, registered under "Player": Player::cmdUseSkill.Send(player, index, direction)
  // on the owning client, Player::targetSoftPopup.Send(player, 214, 68, 43, text) on the server.
  // Defined in PlayerCalls.cpp, where every argument type is complete. ---

  static const Command<&Player::CmdDropItemFromInventory, Inventory> cmdDropItemFromInventory;
  static const Command<&Player::CmdDropItemFromEquipment, Equipment> cmdDropItemFromEquipment;
  static const Command<&Player::CmdItemPickup, Any> cmdItemPickup;
  static const Command<&Player::CmdMsgDeleteItems> cmdMsgDeleteItems;
  static const Command<&Player::CmdRespawn> cmdRespawn;
  static const Command<&Player::CmdCancelAction> cmdCancelAction;
  static const Command<&Player::CmdIncreaseStrength> cmdIncreaseStrength;
  static const Command<&Player::CmdIncreaseIntelligence> cmdIncreaseIntelligence;
  static const Command<&Player::CmdIncreaseDefense> cmdIncreaseDefense;
  static const Command<&Player::CmdIncreaseStamina> cmdIncreaseStamina;
  static const Command<&Player::CmdIncreaseAgility> cmdIncreaseAgility;
  static const Command<&Player::CmdTakeLootGold> cmdTakeLootGold;
  static const Command<&Player::CmdTakeLootItem, call_rules::LootIndex> cmdTakeLootItem;
  static const Command<&Player::CmdSwapInventoryTrash, Inventory> cmdSwapInventoryTrash;
  static const Command<&Player::CmdSwapTrashInventory, Inventory> cmdSwapTrashInventory;
  static const Command<&Player::CmdSwapInventoryInventory, Inventory, Inventory> cmdSwapInventoryInventory;
  static const Command<&Player::CmdInventorySplit, Inventory, call_rules::InventoryIndexOrSpace, call_rules::Positive>
      cmdInventorySplit;
  static const Command<&Player::CmdInventoryMerge, Inventory, Inventory> cmdInventoryMerge;
  static const Command<&Player::CmdUnequip, Equipment> cmdUnequip;
  static const Command<&Player::CmdUseInventoryItem, Inventory> cmdUseInventoryItem;
  static const Command<&Player::CmdRemoveFromInventoryPet, call_rules::PetBagIndex> cmdRemoveFromInventoryPet;
  static const Command<&Player::CmdUseInventoryPetItem, call_rules::PetBagIndex> cmdUseInventoryPetItem;
  static const Command<&Player::CmdEquipmentEnchant, Inventory, Inventory> cmdEquipmentEnchant;
  static const Command<&Player::CmdSwapInventoryEquip, Inventory, Equipment> cmdSwapInventoryEquip;
  static const Command<&Player::CmdMergeInventoryEquip, Inventory, Equipment> cmdMergeInventoryEquip;
  static const Command<&Player::CmdMergeEquipInventory, Equipment, Inventory> cmdMergeEquipInventory;
  static const Command<&Player::CmdUseSkill, call_rules::SkillIndex, call_rules::Direction> cmdUseSkill;
  static const Command<&Player::CmdUpgradeSkill, call_rules::SkillIndex> cmdUpgradeSkill;
  static const Command<&Player::CmdLearnSkill, call_rules::SkillIndex> cmdLearnSkill;
  static const Command<&Player::CmdAbandonQuest, call_rules::NonNegative> cmdAbandonQuest;
  static const Command<&Player::CmdAcceptQuest, call_rules::NonNegative> cmdAcceptQuest;
  static const Command<&Player::CmdCompleteQuest, call_rules::NonNegative> cmdCompleteQuest;
  static const Command<&Player::CmdNpcBuyItem, call_rules::NonNegative, call_rules::Positive> cmdNpcBuyItem;
  static const Command<&Player::CmdNpcSellItem, Inventory, call_rules::Positive> cmdNpcSellItem;
  static const Command<&Player::CmdNpcTeleport> cmdNpcTeleport;
  static const Command<&Player::CmdNpcTeleportDungeon> cmdNpcTeleportDungeon;
  static const Command<&Player::CmdNpcTeleportArenaPet> cmdNpcTeleportArenaPet;
  static const Command<&Player::CmdNpcTeleportFootball> cmdNpcTeleportFootball;
  static const Command<&Player::CmdNpcTeleportCaptureTheFlag> cmdNpcTeleportCaptureTheFlag;
  static const Command<&Player::CmdTradeRequestSend, Text> cmdTradeRequestSend;
  static const Command<&Player::CmdTradeRequestAccept> cmdTradeRequestAccept;
  static const Command<&Player::CmdTradeRequestDecline> cmdTradeRequestDecline;
  static const Command<&Player::CmdTradeCancel> cmdTradeCancel;
  static const Command<&Player::CmdTradeOfferLock> cmdTradeOfferLock;
  static const Command<&Player::CmdTradeOfferGold, call_rules::NonNegative> cmdTradeOfferGold;
  static const Command<&Player::CmdTradeOfferItem, Inventory, call_rules::TradeOfferIndex> cmdTradeOfferItem;
  static const Command<&Player::CmdUntradeItem, call_rules::TradeOfferIndex> cmdUntradeItem;
  static const Command<&Player::CmdTradeOfferItemInvenotry, Inventory> cmdTradeOfferItemInvenotry;
  static const Command<&Player::CmdTradeOfferItemClear, call_rules::TradeOfferIndex> cmdTradeOfferItemClear;
  static const Command<&Player::CmdTradeOfferAccept> cmdTradeOfferAccept;
  static const Command<&Player::CmdInventorySlotToCraftingIngredientSlot, Inventory>
      cmdInventorySlotToCraftingIngredientSlot;
  static const Command<&Player::CmdClearCraftingIngredientSlot, call_rules::CraftingIndex>
      cmdClearCraftingIngredientSlot;
  static const Command<&Player::CmdCraft, Text, call_rules::IngredientIndices> cmdCraft;
  static const Command<&Player::CmdDestroyItem, call_rules::IngredientIndices> cmdDestroyItem;
  static const Command<&Player::CmdEquipmentUpgrade, call_rules::IngredientIndices> cmdEquipmentUpgrade;
  static const Command<&Player::CmdEnterCoupon, Text> cmdEnterCoupon;
  static const Command<&Player::CmdUnlockItem, call_rules::NonNegative, call_rules::NonNegative> cmdUnlockItem;
  static const Command<&Player::CmdGuildInvite, Text> cmdGuildInvite;
  static const Command<&Player::CmdGuildInviteAccept> cmdGuildInviteAccept;
  static const Command<&Player::CmdGuildInviteDecline> cmdGuildInviteDecline;
  static const Command<&Player::CmdGuildKick, Text> cmdGuildKick;
  static const Command<&Player::CmdGuildPromote, Text> cmdGuildPromote;
  static const Command<&Player::CmdGuildDemote, Text> cmdGuildDemote;
  static const Command<&Player::CmdSetGuildNotice, Text> cmdSetGuildNotice;
  static const Command<&Player::CmdTerminateGuild> cmdTerminateGuild;
  static const Command<&Player::CmdCreateGuild, Text> cmdCreateGuild;
  static const Command<&Player::CmdLeaveGuild> cmdLeaveGuild;
  static const Command<&Player::CmdPartyInvite, Text> cmdPartyInvite;
  static const Command<&Player::CmdPartyInviteAccept> cmdPartyInviteAccept;
  static const Command<&Player::CmdPartyInviteDecline> cmdPartyInviteDecline;
  static const Command<&Player::CmdPartyKick, Text> cmdPartyKick;
  static const Command<&Player::CmdPartyLeave> cmdPartyLeave;
  static const Command<&Player::CmdPartySureLeave> cmdPartySureLeave;
  static const Command<&Player::CmdPartyDismiss> cmdPartyDismiss;
  static const Command<&Player::CmdPartySetExperienceShare, Any> cmdPartySetExperienceShare;
  static const Command<&Player::CmdPartySetGoldShare, Any> cmdPartySetGoldShare;
  static const Command<&Player::CmdPetUnsummon> cmdPetUnsummon;
  static const Command<&Player::CmdNpcReviveSummonable, Inventory> cmdNpcReviveSummonable;
  static const Command<&Player::CmdSetTarget, call_rules::Observed> cmdSetTarget;
  static const Command<&Player::CmdSetLookDirection, call_rules::Direction> cmdSetLookDirection;
  static const Command<&Player::CmdChestOpen, Any> cmdChestOpen;
  static const Command<&Player::CmdInteractWithInteractable, Any> cmdInteractWithInteractable;
  static const Command<&Player::CmdGetFlag, Any> cmdGetFlag;
  static const Command<&Player::CmdIsWriting> cmdIsWriting;
  static const Command<&Player::CmdEndWriting> cmdEndWriting;
  static const Command<&Player::CmdSortInventoryPet> cmdSortInventoryPet;
  static const Command<&Player::CmdSortInventory> cmdSortInventory;
  static const Command<&Player::CmdRenamePet, call_rules::PetBagIndex, Text> cmdRenamePet;
  static const Command<&Player::CmdBankToInventory, call_rules::BankIndex> cmdBankToInventory;
  static const Command<&Player::CmdDeliveryToInventory, call_rules::DeliveryIndex> cmdDeliveryToInventory;
  static const Command<&Player::CmdInventoryToBank, Inventory> cmdInventoryToBank;
  static const Command<&Player::CmdSortInventoryBank> cmdSortInventoryBank;
  // A store receipt may be long: the reader's own bound on texts holds it.
  static const Command<&Player::CmdReceiptFromTransaction, Any> cmdReceiptFromTransaction;
  static const Command<&Player::CmdPurchaseItem, Text> cmdPurchaseItem;
  static const Command<&Player::CmdCollectSeasonLoot, call_rules::NonNegative, Any> cmdCollectSeasonLoot;
  static const Command<&Player::CmdUpdateLeaderBoard> cmdUpdateLeaderBoard;
  static const Command<&Player::CmdUpdateLeaderBoardGuild> cmdUpdateLeaderBoardGuild;
  static const Command<&Player::CmdUpdateLeaderBoardLevel> cmdUpdateLeaderBoardLevel;
  static const Command<&Player::CmdPlayerInit> cmdPlayerInit;
  static const Command<&Player::CmdUpdateHairDress, call_rules::NonNegative, call_rules::NonNegative,
                       call_rules::NonNegative>
      cmdUpdateHairDress;
  static const Command<&Player::CmdOpenPvp, Any> cmdOpenPvp;
  static const Command<&Player::CmdSwitchSkillTraining, call_rules::TrainingType> cmdSwitchSkillTraining;
  static const Command<&Player::CmdUnbindItem, Inventory> cmdUnbindItem;
  static const Command<&Player::CmdSetTitle, Text> cmdSetTitle;
  static const Command<&Player::CmdDailyReward> cmdDailyReward;
  static const Command<&Player::CmdAddItemToAuctionHouse, Inventory, Any> cmdAddItemToAuctionHouse;
  static const Command<&Player::CmdCalculateTaxToSellToAuctionHouse, Inventory, Any>
      cmdCalculateTaxToSellToAuctionHouse;
  static const Command<&Player::CmdAuctionHouseItems> cmdAuctionHouseItems;
  static const Command<&Player::CmdBuyItemAuctionHouse, Any> cmdBuyItemAuctionHouse;
  static const Command<&Player::CmdAddFriend, Text> cmdAddFriend;
  static const Command<&Player::CmdAddIgnore, Text> cmdAddIgnore;
  static const Command<&Player::CmdRemoveFriend, Text> cmdRemoveFriend;
  static const Command<&Player::CmdLaunchEmojie, Any> cmdLaunchEmojie;
  static const Command<&Player::CmdSkipTutorial> cmdSkipTutorial;
  static const Command<&Player::CmdSwitchPetColor, call_rules::PetBagIndex> cmdSwitchPetColor;
  static const Command<&Player::CmdSwitchMountColor, Inventory> cmdSwitchMountColor;
  static const ClientRpc<&Player::RpcUsedItem, Any> rpcUsedItem;
  static const ClientRpc<&Player::RpcSetLookDirection, call_rules::Finite> rpcSetLookDirection;
  static const ClientRpc<&Player::RpcUseEmojie, Any> rpcUseEmojie;
  static const TargetRpc<&Player::TargetCraftingSuccess> targetCraftingSuccess;
  static const TargetRpc<&Player::TargetCraftingFailed> targetCraftingFailed;
  static const TargetRpc<&Player::TargetSoftPopup> targetSoftPopup;
  static const TargetRpc<&Player::TargetTerritoryPopup> targetTerritoryPopup;
  static const TargetRpc<&Player::TargetSoftPopupWithTrumpet> targetSoftPopupWithTrumpet;
  static const TargetRpc<&Player::TargetLootSound> targetLootSound;
  static const TargetRpc<&Player::TargethohohoSound> targethohohoSound;
  static const TargetRpc<&Player::TargetCoinsSound> targetCoinsSound;
  static const TargetRpc<&Player::TargetAddGlobalMessage> targetAddGlobalMessage;
  static const TargetRpc<&Player::TargetAddGlobalMessageInfo> targetAddGlobalMessageInfo;
  static const TargetRpc<&Player::TargetTriggerRatePopup> targetTriggerRatePopup;
  static const TargetRpc<&Player::TargetLootBoxOpen> targetLootBoxOpen;
  static const TargetRpc<&Player::TargetUpdateLeaderBoard> targetUpdateLeaderBoard;
  static const TargetRpc<&Player::TargetSetNightMode, Any, call_rules::Finite, call_rules::Finite> targetSetNightMode;
  static const TargetRpc<&Player::TargetSetPurchase> targetSetPurchase;
  static const TargetRpc<&Player::TargetSetShopComponents, Any, call_rules::Finite> targetSetShopComponents;
  static const TargetRpc<&Player::TargetSetAmbiantLight> targetSetAmbiantLight;
  static const TargetRpc<&Player::TargetDailyRewardLoot> targetDailyRewardLoot;
  static const TargetRpc<&Player::TargetShowWindowSellToAuctionHouse, Inventory, Any, Any>
      targetShowWindowSellToAuctionHouse;
  static const TargetRpc<&Player::TargetAddAuctionHouseItems> targetAddAuctionHouseItems;
  static const TargetRpc<&Player::TargetCleanAuctionHouseItems> targetCleanAuctionHouseItems;
  static const TargetRpc<&Player::TargetWelcomeBack> targetWelcomeBack;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnStartServer() override;
  void OnStartClient() override;
  void OnStartLocalPlayer() override;

 private:
  // The client's late-frame step: the animator's parameters from the state,
  // the sprites on a mount's seat, the skill-bar slots a pet lends.
  void LateUpdateClient();
  // What the late frame and the overlays' check keep and read every frame,
  // side by side from a line's start: three lines per player, where they lay
  // on five apart.
  alignas(64) AnimatorPlaces animatorPlaces_;
  // The overlays are made again only when what they show from has changed.
  OverlayInputs overlayInputs_;
  void FindAnimatorPlaces(engine::Animator& body);
  void PlaceSprites(bool mounted);
  void LendPetSkills();
  // The client step of the local player, by state.
  void UpdateLocalInput();
  void SkillbarHotkeys();
  void ApproachForSkill();
  // A click on the ground walks there; on another living thing, targets it; on a drop, fetches it.
  void ClickAt(engine::Vector2 point);
  void WalkTo(engine::Vector2 point, float stoppingDistance);
  void WalkToPickUp(ItemDrop& drop);
  // The drop walked to is asked for once the walk has ended within reach of it.
  void PickUpOnArrival();
  bool CastingWithCastBar() const;
  bool EventSkillRequestFor(int skillIndex) const;
  // States this client did not know, each logged once.
  std::set<std::string> unknownStatesLogged_;

  bool HasActiveBuffOf(const BuffSkill* definition) const;
  // Joins the registry of online players under the current name.
  void RegisterOnline();

  // The slots whose layer refresh is running: a refresh never reenters itself.
  std::vector<bool> refreshingLocation_;
  // The particle effects asked for that this player lacks, each told once.
  std::vector<std::int32_t> refusedParticuleVisuals_;
  // Hides the layer of the first slot of that category, when there is one.
  void HideLayerOfCategory(std::string_view category);
  int SlotOfCategory(std::string_view category) const;
  void RefreshSlotOfCategory(std::string_view category);
  void UpdateNameColor(const Player* local);
  void UpdateUnderlay();
  bool OverlayInputsChanged(std::uint64_t viewerEpoch, bool levelUp);
  // Where the overlays' texts are built, kept to spare the allocations.
  std::string overlayText_;
  void ApplyAdminHide();

  // The maxima, read by every movement report and several times in every
  // recovery tick (PlayerStats.cpp); kept with the tables they read beside the
  // synchronised state.
  mutable KeptStat<std::int32_t, std::array<LinearInt, 2>> keptHealthMax_;
  mutable KeptStat<std::int32_t, LinearInt> keptManaMax_;

  // The name this player is registered under, when it is.
  std::string registeredName_;
  // The world's game server slot, found on the first server step.
  GameServerSlot* gameServer_ = nullptr;

  // The body of the attribute commands: one point while alive and while points are left.
  void IncreaseAttribute(engine::SyncVar<std::int32_t>& base);
  void StartStatus(const BuffSkill* definition);
  // The training level of `type`; 0 before the list has its entry.
  int TrainingLevel(ExperienceType type) const;
  // The trained skill that kills feed; none for the character's own experience.
  std::optional<ExperienceType> TrainingType() const;
  // The rewards of a kill, this player being the one rewarded.
  void RewardKill(Monster& monster);
  // What a kill shared by `memberCount` gives this player before the buff bonus.
  std::int64_t KillShare(const Monster& monster, int memberCount) const;
  // To the trained skill, or to the experience.
  void GainFromKill(std::int64_t gain);
  // The experience setter's rules, where the server is known to run.
  void SetExperience(std::int64_t value);
};

}  // namespace kv
