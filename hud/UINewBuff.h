#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Sprite;
}

namespace kv {

// The indicator of newly added buffs, among a living thing's children. For now it
// keeps the images it was given, in order; the slot copies and their animation
// come with the window.
class UINewBuff : public engine::Component {
 public:
  void NewSlot(const engine::Sprite* sprite);

  const std::vector<const engine::Sprite*>& slots() const { return slots_; }

 private:
  std::vector<const engine::Sprite*> slots_;
};

}  // namespace kv
