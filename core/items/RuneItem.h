#pragma once

#include <cstdint>

#include "core/items/EnchantType.h"
#include "core/items/ScriptableItem.h"

namespace kv {

// A rune, used up by the enchanting service to raise one enchant level of an item.
class RuneItem : public ScriptableItem {
 public:
  // Which level it raises. Data files write it as "enchantType": "type" names
  // the asset's class there.
  EnchantType type = EnchantType::Strenght;
  std::int32_t nbEnchant = 0;

  void Fields(engine::FieldVisitor& visitor) override;
  // Refuses a type outside the four enchant levels.
  void OnLoaded() override;
};

}  // namespace kv
