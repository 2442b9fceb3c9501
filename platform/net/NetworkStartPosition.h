#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Transform;
class World;

// Marks where players may appear: while it exists, its transform is in its
// world's list of start positions, in the order the markers were created.
class NetworkStartPosition : public Component {
 public:
  static const std::vector<Transform*>& All(const World& world);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace engine
