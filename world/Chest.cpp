#include "world/Chest.h"

#include "engine/assets/Fields.h"

namespace kv {

std::string Chest::UpdateServer() { return state(); }

void Chest::UpdateClient() {}

void Chest::Fields(engine::FieldVisitor& visitor) {
  Entity::Fields(visitor);
  visitor.Field("needCast", needCast);
}

}  // namespace kv
