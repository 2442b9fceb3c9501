#pragma once

#include "core/ScriptableItem.h"

namespace kv {

// An item that belongs to a quest; never used from the inventory.
class QuestItem : public ScriptableItem {};

}  // namespace kv
