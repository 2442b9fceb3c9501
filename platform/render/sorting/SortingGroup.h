#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine {

// Sorts its object and everything below it as one: the group takes its place
// among other renderers by its own layer and order, and its members sort among
// themselves by theirs.
class SortingGroup : public Component {
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  void Fields(FieldVisitor& visitor) override;
};

}  // namespace engine
