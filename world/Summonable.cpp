/*
 * Stores the owner as a network id and resolves it on every read; a null owner becomes id 0.
 */
#include "world/Summonable.h"

#include "player/Player.h"

namespace kv {

Player* Summonable::owner() const { return _owner.get().Get<Player>(world()); }

void Summonable::owner(Player* value) { _owner = engine::NetworkObjectRef(value ? value->netId() : 0u); }

}  // namespace kv
