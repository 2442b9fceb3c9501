/*
 * Returns the drop template, loading it only while the cache is empty; a failed load is logged and
 * gives the caller null.
 */
#include "inventory/ground/AddonItemDrop.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/runtime/Log.h"

namespace kv {

const engine::Template* AddonItemDrop::ItemPrefab() {
  if (!cache) {
    try {
      cache = engine::Resources::Load<engine::Template>("Templates/Item");
    } catch (const engine::AssetError& error) {
      engine::Log::Error(error.what());
    }
  }
  return cache.get();
}

}  // namespace kv
