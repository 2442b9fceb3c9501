#pragma once

#include <cstdint>

#include "engine/assets/Fields.h"

namespace kv {

class ScriptableItem;

// An item definition with the grade and amount to give of it: a starting item,
// an equipment slot's default.
struct ScriptableItemAndAmount {
  const ScriptableItem* item = nullptr;
  std::uint8_t rarety = 0;
  std::int32_t amount = 1;

  void Fields(engine::FieldVisitor& visitor);
};

}  // namespace kv
