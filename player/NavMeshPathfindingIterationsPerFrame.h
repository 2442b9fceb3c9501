#pragma once

#include "engine/scene/Component.h"

namespace kv {

// Sets its world's path-finding iterations per frame when created.
class NavMeshPathfindingIterationsPerFrame final : public engine::Component {
 public:
  int iterations = 100;

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;
};

}  // namespace kv
