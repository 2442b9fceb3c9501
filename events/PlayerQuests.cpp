#include "core/support/SideCheck.h"
#include "player/Player.h"

namespace kv {

// The kill hooks belong to the quest kinds, which come with the quests; until
// then a kill advances no quest.
void Player::QuestsOnKilled(Entity&) { ServerOnly<&Player::QuestsOnKilled>(world()); }

}  // namespace kv
