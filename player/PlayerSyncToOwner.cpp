/*
 * Sets up the component that carries the player's owner-only state: it creates the lists held
 * through pointers, fixes the sync mode and names the template fields.
 */
#include "player/PlayerSyncToOwner.h"

#include "economy/SyncListItemDelivery.h"
#include "engine/assets/Fields.h"
#include "events/SyncListItemSeasonSlot.h"
#include "events/SyncListQuest.h"
#include "player/Player.h"
#include "social/SyncListFriends.h"

namespace kv {

// Members are built in the order the header declares them, not in the order written here, so the
// two training lists come between quests and itemDelivery.
PlayerSyncToOwner::PlayerSyncToOwner()
    : seasonLoots(std::make_unique<SyncListItemSeasonSlot>(this)),
      quests(std::make_unique<SyncListQuest>(this)),
      itemDelivery(std::make_unique<SyncListItemDelivery>(this)),
      friendList(std::make_unique<SyncListFriends>(this)) {
  syncMode = engine::SyncMode::Owner;
}

// Defined here because the unique pointers need the complete list types to delete them, and the
// header only declares those.
PlayerSyncToOwner::~PlayerSyncToOwner() = default;

void PlayerSyncToOwner::Fields(engine::FieldVisitor& visitor) {
  // Not the networked component's fields: its sync mode is no template setting here.
  engine::Component::Fields(visitor);
  visitor.Field("syncInterval", syncInterval);
  visitor.Field("m_Player", m_Player);
}

}  // namespace kv
