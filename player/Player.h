#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/entity/Entity.h"
#include "core/items/ItemSlot.h"
#include "core/items/ScriptableItemAndAmount.h"
#include "core/network/SyncLists.h"
#include "net/NullableString.h"
#include "player/AnimationDisableGob.h"
#include "player/EquipmentInfo.h"
#include "social/Guild.h"
#include "social/Party.h"

namespace kv {

class BuffSkill;
class Chest;
class Mount;
class Pet;
enum class TradeStatus : std::uint8_t;

// The character of a connected player. For now it carries its synchronised
// state (bits 12 to 39 after the entity's, and its three collections after the
// entity's four) and what the entity rules read of it: the class, the guild and
// the party, the active pet and mount, the peace statuses, the cancel request,
// the level-up effect and the paper-doll layers. Its stats, input, combat,
// kills and death, visuals and remote calls come with the player's own Parts.
// Its server step returns "IDLE" (the player's own state machine belongs to the
// game server); its client step does nothing until the input comes.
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

  // Attribute points gained per level.
  static inline int AttributesSpendablePerLevel = 1;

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
  // Asks the server state machine to cancel the current action.
  void AddCancelAction();
  // The opening rules: a chest that is still closed (PlayerChests.cpp).
  bool CanOpenChest(const Chest* chest) const;
  // Opens the chest for this player when the rules allow it: the chest dies, by
  // this player's hand (server).
  void OpenChest(Chest* chest);

  std::string UpdateServer() override;
  void UpdateClient() override;

  void Fields(engine::FieldVisitor& visitor) override;

 private:
  bool HasActiveBuffOf(const BuffSkill* definition) const;
};

}  // namespace kv
