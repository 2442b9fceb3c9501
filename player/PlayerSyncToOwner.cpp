#include "player/PlayerSyncToOwner.h"

#include "engine/assets/Fields.h"
#include "player/Player.h"

namespace kv {

PlayerSyncToOwner::PlayerSyncToOwner() { syncMode = engine::SyncMode::Owner; }

void PlayerSyncToOwner::Fields(engine::FieldVisitor& visitor) {
  // Not the networked component's fields: its sync mode is no template setting here.
  engine::Component::Fields(visitor);
  visitor.Field("syncInterval", syncInterval);
  visitor.Field("m_Player", m_Player);
}

}  // namespace kv
