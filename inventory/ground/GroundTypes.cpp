/*
 * Runs the network registration, then registers the drop with NetworkBehaviour as its base and the
 * name label with Component as its base.
 */
#include "inventory/ground/GroundTypes.h"

#include "engine/assets/Reflection.h"
#include "inventory/ground/ItemDrop.h"
#include "inventory/ground/UIItemName.h"
#include "net/NetTypes.h"

namespace kv {

void RegisterGroundTypes() {
  engine::RegisterNetTypes();
  engine::Types::Register<ItemDrop, engine::NetworkBehaviour>("ItemDrop");
  engine::Types::Register<UIItemName, engine::Component>("UIItemName");
}

}  // namespace kv
