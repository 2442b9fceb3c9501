#pragma once

#include <string>

#include "core/items/UsableItem.h"

namespace kv {

// A dye for equipment of one category (the dyeing itself is the equipment's).
class DyeItem : public UsableItem {
 public:
  std::string category;
  engine::Color colorDye = engine::Color::clear();

  void Fields(engine::FieldVisitor& visitor) override {
    UsableItem::Fields(visitor);
    visitor.Field("category", category);
    visitor.Field("colorDye", colorDye);
  }
};

}  // namespace kv
