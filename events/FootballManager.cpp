/*
 * Stores this object in a static slot, replacing any manager started earlier.
 */
#include "events/FootballManager.h"

#include "connection/NetworkManagerMMO.h"

namespace kv {

void FootballManager::Start() { NetworkManagerMMO::footballManager = this; }

}  // namespace kv
