#pragma once

#include "core/entity/Entity.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace kv {

// The settings of a networked trail spawner; it does nothing itself.
class SpawnerNetworkGob : public engine::Component {
 public:
  float timer = 0;
  const engine::Template* gob = nullptr;
  engine::Ref<Entity> entity;
  bool onlyWhenMoving = false;

  void Fields(engine::FieldVisitor& visitor) override {
    visitor.Field("timer", timer);
    visitor.Field("gob", gob);
    visitor.Field("entity", entity);
    visitor.Field("onlyWhenMoving", onlyWhenMoving);
  }
};

}  // namespace kv
