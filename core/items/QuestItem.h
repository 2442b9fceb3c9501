#pragma once

#include "core/items/ScriptableItem.h"

namespace kv {

// An item that belongs to a quest; never used from the inventory.
class QuestItem : public ScriptableItem {};

}  // namespace kv
