/*
 * Stores this object in a static slot, so the manager started last holds it.
 */
#include "events/CTFManager.h"

#include "connection/NetworkManagerMMO.h"

namespace kv {

void CTFManager::Start() { NetworkManagerMMO::ctfManager = this; }

}  // namespace kv
