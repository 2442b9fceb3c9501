#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace kv {

// On each lobby preview: pressing the pointer on its collider selects it.
class SelectableCharacter : public engine::Component {
 public:
  int index = -1;

  // The network manager's selection becomes this preview's index.
  void Select() const;

  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;
};

}  // namespace kv
