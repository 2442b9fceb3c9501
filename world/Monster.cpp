#include "world/Monster.h"

#include "engine/assets/Fields.h"

namespace kv {

std::string Monster::UpdateServer() { return state(); }

void Monster::UpdateClient() {}

void Monster::Fields(engine::FieldVisitor& visitor) {
  Entity::Fields(visitor);
  visitor.Field("rewardExperience", rewardExperience);
  visitor.Field("isGuard", isGuard);
}

}  // namespace kv
